#include "common/ansi_text.h"

#include <algorithm>

#include "common/command_line_split.h"

namespace hangar {

namespace {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

std::size_t LastCharacterStart(std::string_view text) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); i += IsLeadByte(text[i]) ? 2 : 1) last = i;
  return last;
}

std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.empty() || from == 0) return 0;
  std::size_t i = from - 1;
  while (i < text.size()) {
    if (text.size() - i < needle.size()) return 0;
    if (text.compare(i, needle.size(), needle) == 0) return i + 1;
    if (IsLeadByte(text[i])) {
      if (i + 1 >= text.size()) return 0;
      i += 2;
    } else {
      i += 1;
    }
  }
  return 0;
}

std::string CutBetweenMarkers(std::string_view text, std::string_view start, std::string_view end) {
  const std::size_t a = FindText(text, start);
  if (a == 0) return {};
  const std::size_t b = FindText(text, end);
  if (b == 0) return {};
  const std::size_t first = a + start.size();
  if (b <= first) return {};
  return std::string(text.substr(first - 1, b - first));
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsLeadByte(text[i])) {
      i += 2;
      continue;
    }
    if (text[i] == separator) {
      parts.emplace_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
    ++i;
  }
  parts.emplace_back(text.substr(std::min(begin, text.size())));
  return parts;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       end = text.find('\n', begin)) {
    lines.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  lines.emplace_back(text.substr(begin));
  return lines;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (IsLeadByte(prefix[i])) {
      if (prefix.compare(i, 2, text.substr(i, 2)) != 0) return false;
      ++i;
    } else if (AsciiLower(prefix[i]) != AsciiLower(text[i])) {
      return false;
    }
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text, std::string_view blanks,
                            BlankAfterLeadByte after_lead_byte) {
  // Blanks are ASCII, so the first byte left at the front always starts a character.
  const std::size_t begin = std::min(text.find_first_not_of(blanks), text.size());
  text.remove_prefix(begin);
  if (after_lead_byte == BlankAfterLeadByte::kTrimmed) {
    return text.substr(0, text.find_last_not_of(blanks) + 1);
  }
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = std::min(i + (IsLeadByte(text[i]) ? 2 : 1), text.size());
    if (blanks.find(text[i]) == std::string_view::npos) end = next;
    i = next;
  }
  return text.substr(0, end);
}

std::string_view CutToWholeCharacters(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + (IsLeadByte(text[end]) ? 2 : 1);
    if (next > max_bytes) break;
    end = next;
  }
  return text.substr(0, std::min(end, text.size()));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  std::size_t copied = 0;
  for (std::size_t pos = FindText(text, from); pos != 0;
       pos = FindText(text, from, pos + from.size())) {
    result.append(text.substr(copied, pos - 1 - copied));
    result.append(to);
    copied = pos - 1 + from.size();
  }
  result.append(text.substr(copied));
  return result;
}

std::string TextUntilNul(std::string_view bytes) {
  return std::string(bytes.substr(0, bytes.find('\0')));
}

std::vector<std::string> SplitCommandLine(std::string_view raw) {
  return SplitCommandLineText(raw);
}

}  // namespace hangar
