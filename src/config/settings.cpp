#include "config/settings.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

#include "common/ansi_text.h"
#include "config/file_places.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"

namespace hangar {

namespace {

// The reader's buffer is 10,240 bytes with room for the closing zero.
constexpr std::size_t kMaxValueBytes = 10239;

// Every write is a read, a change and a rewrite of the whole file; two of them interleaved
// would lose one change.
std::mutex& WriteMutex() {
  static std::mutex mutex;
  return mutex;
}

constexpr std::string_view kBlanks = " \t\r\v\f";

// A blank after a lone lead byte is trimmed too: it can never be a trail byte, and keeping it
// would leave the "\r" of a CR LF line in the value.
std::string_view Trim(std::string_view text) {
  return TrimBlanks(text, kBlanks, BlankAfterLeadByte::kTrimmed);
}

// The name of a section line: the text between "[" and the last "]" of the line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  std::size_t close = 0;
  for (std::size_t pos = FindText(line, "]"); pos != 0; pos = FindText(line, "]", pos + 1)) {
    close = pos;
  }
  if (close == 0) return std::nullopt;
  return line.substr(1, close - 2);
}

struct Entry {
  std::string_view key;
  std::string_view value;
  std::size_t value_offset = 0;  // where the value part starts in the line, blanks included
};

std::optional<Entry> ParseEntry(std::string_view line) {
  const std::size_t equals = FindText(line, "=");
  if (equals == 0) return std::nullopt;
  return Entry{Trim(line.substr(0, equals - 1)), Trim(line.substr(equals)), equals};
}

// Where a key is, or where it would go. Lines are the file split at "\n"; each may keep a
// "\r" at its end. Names match like the Windows profile functions match them: ASCII letters
// without regard to case.
struct Location {
  std::optional<std::size_t> key_line;
  // The last non-blank line of the section, after which a new key goes.
  std::optional<std::size_t> section_last_line;
};

Location Locate(const std::vector<std::string>& lines, std::string_view section,
                std::string_view key) {
  Location location;
  bool in_section = false;
  bool in_first_section = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto name = SectionName(lines[i])) {
      in_section = EqualsIgnoringCase(*name, section);
      in_first_section = in_section && !location.section_last_line;
      if (in_first_section) location.section_last_line = i;
      continue;
    }
    if (!in_section) continue;
    if (in_first_section && !Trim(lines[i]).empty()) location.section_last_line = i;
    const auto entry = ParseEntry(lines[i]);
    if (entry && EqualsIgnoringCase(entry->key, key)) {
      location.key_line = i;
      return location;
    }
  }
  return location;
}

// Inserts a line before `index` with a CR LF ending. At the very end, the last line gets an
// ending first if it has none.
void InsertLine(std::vector<std::string>& lines, std::size_t index, std::string text) {
  text.push_back('\r');
  if (index < lines.size()) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
    return;
  }
  if (lines.back().empty()) {
    lines.insert(lines.end() - 1, std::move(text));
    return;
  }
  lines.back().push_back('\r');
  lines.push_back(std::move(text));
  lines.emplace_back();
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text.push_back('\n');
    text.append(lines[i]);
  }
  return text;
}

}  // namespace

Settings::Settings(std::string file_path) : file_path_(std::move(file_path)) {}

std::string Settings::ReadSetting(std::string_view section, std::string_view key,
                                  std::string_view default_value) const {
  const std::optional<std::string> content = ReadWholeFile(file_path_);
  if (!content) return std::string(default_value);
  const std::vector<std::string> lines = SplitLines(*content);
  const Location location = Locate(lines, section, key);
  if (!location.key_line) return std::string(default_value);
  return std::string(
      CutToWholeCharacters(ParseEntry(lines[*location.key_line])->value, kMaxValueBytes));
}

bool Settings::WriteSetting(std::string_view section, std::string_view key,
                            std::string_view value) {
  // A line break would end the entry there and make whatever follows lines of their own: other
  // keys, other sections.
  for (const std::string_view text : {section, key, value}) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return false;
  }
  std::lock_guard lock(WriteMutex());
  const std::optional<std::string> content = ReadWholeFile(file_path_);
  // A file that is there but cannot be read must not be replaced by one holding a single key.
  if (!content && PathExists(file_path_)) return false;
  std::vector<std::string> lines = SplitLines(content.value_or(std::string()));
  const Location location = Locate(lines, section, key);
  const std::string entry = std::string(key) + "=" + std::string(value);
  if (location.key_line) {
    std::string& line = lines[*location.key_line];
    const bool had_cr = !line.empty() && line.back() == '\r';
    line = line.substr(0, ParseEntry(line)->value_offset) + std::string(value);
    if (had_cr) line.push_back('\r');
  } else if (location.section_last_line) {
    InsertLine(lines, *location.section_last_line + 1, entry);
  } else {
    InsertLine(lines, lines.size(), "[" + std::string(section) + "]");
    InsertLine(lines, lines.size(), entry);
  }
  return WriteFileReplacing(file_path_, JoinLines(lines));
}

std::string SettingsFilePath() { return ProgramFilePlaces().settings_file; }

bool IsTrueSetting(std::string_view value) { return value == Ansi("真"); }

int StartTypeFromSetting(std::string_view value) {
  if (value == "1") return 1;
  if (value == "2") return 2;
  return 0;
}

}  // namespace hangar
