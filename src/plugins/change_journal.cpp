#include "plugins/change_journal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "common/ansi_text.h"
#include "plugins/game_layout.h"
#include "plugins/line_field.h"

namespace hangar {

namespace {

using Action = UninstallStep::Action;

constexpr std::array<std::pair<Action, std::string_view>, 4> kActionWords{{
    {Action::kRestore, "restore"},
    {Action::kDelete, "delete"},
    {Action::kHandDown, "handdown"},
    {Action::kDrop, "drop"},
}};

void AddLine(std::string& text, std::string_view word, std::string_view first,
             std::string_view second = {}) {
  text += word;
  text += '\t';
  text += EscapeField(first);
  if (!second.empty()) {
    text += '\t';
    text += EscapeField(second);
  }
  text += '\n';
}

bool ParseUninstallStep(std::string_view word, const std::vector<std::string>& fields,
                        ChangeJournal& journal) {
  for (const auto& [action, action_word] : kActionWords) {
    if (word != action_word) continue;
    const bool names_later = action == Action::kHandDown || action == Action::kDrop;
    if (fields.size() != (names_later ? 3u : 2u)) return false;
    if (names_later && !IsInstallTime(fields[1])) return false;
    journal.steps.push_back({action, fields.back(), names_later ? fields[1] : ""});
    return true;
  }
  return false;
}

bool ParseLine(const std::vector<std::string>& fields, ChangeJournal& journal) {
  const std::string& word = fields[0];
  if (fields.size() < 2 || !IsSafeStoredName(fields.back())) return false;
  if (fields.size() == 2 && word == "folder") {
    journal.new_folders.push_back(fields[1]);
  } else if (fields.size() == 2 && word == "new") {
    journal.new_files.push_back(fields[1]);
  } else if (fields.size() == 2 && word == "overwrite") {
    journal.overwritten_files.push_back(fields[1]);
  } else if (fields.size() == 2 && word == "picture") {
    journal.picture = fields[1];
  } else {
    return ParseUninstallStep(word, fields, journal);
  }
  return true;
}

// CRC-32 as zip and PNG have it: enough to tell a cut or an edit from the bytes written.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The lines before a matching end line, which must be the text's last.
std::optional<std::string_view> WholeBody(std::string_view text) {
  if (!text.ends_with('\n')) return std::nullopt;
  const std::size_t end_start = text.rfind('\n', text.size() - 2);
  const std::size_t body_size = end_start == std::string_view::npos ? 0 : end_start + 1;
  const std::string_view body = text.substr(0, body_size);
  if (text.substr(body_size) != JournalEndLine(body)) return std::nullopt;
  return body;
}

}  // namespace

std::string JournalText(const ChangeJournal& journal) {
  std::string text;
  const bool install = journal.kind == ChangeJournal::Kind::kInstall;
  AddLine(text, install ? "install" : "uninstall", journal.install_time);
  for (const std::string& folder : journal.new_folders) AddLine(text, "folder", folder);
  for (const std::string& file : journal.new_files) AddLine(text, "new", file);
  for (const std::string& file : journal.overwritten_files) AddLine(text, "overwrite", file);
  if (!journal.picture.empty()) AddLine(text, "picture", journal.picture);
  for (const UninstallStep& step : journal.steps) {
    for (const auto& [action, word] : kActionWords) {
      if (action != step.action) continue;
      if (step.later_install_time.empty()) {
        AddLine(text, word, step.file);
      } else {
        AddLine(text, word, step.later_install_time, step.file);
      }
    }
  }
  return text + JournalEndLine(text);
}

std::optional<ChangeJournal> ParseJournal(std::string_view text) {
  const std::optional<std::string_view> body = WholeBody(text);
  if (!body) return std::nullopt;
  ChangeJournal journal;
  bool first = true;
  for (const std::string& line : SplitText(*body, '\n')) {
    if (line.empty()) continue;
    std::vector<std::string> fields = SplitText(line, '\t');
    for (std::string& field : fields) {
      std::optional<std::string> name = UnescapeField(field);
      if (!name) return std::nullopt;
      field = std::move(*name);
    }
    if (first) {
      if (fields.size() != 2 || (fields[0] != "install" && fields[0] != "uninstall") ||
          !IsInstallTime(fields[1])) {
        return std::nullopt;
      }
      journal.kind =
          fields[0] == "install" ? ChangeJournal::Kind::kInstall : ChangeJournal::Kind::kUninstall;
      journal.install_time = fields[1];
      first = false;
    } else if (!ParseLine(fields, journal)) {
      return std::nullopt;
    }
  }
  if (first) return std::nullopt;
  return journal;
}

std::string JournalEndLine(std::string_view body) {
  const auto lines = static_cast<unsigned long>(std::count(body.begin(), body.end(), '\n'));
  char line[48];
  std::snprintf(line, sizeof line, "end\t%lu\t%08x\n", lines, static_cast<unsigned>(Crc32(body)));
  return line;
}

}  // namespace hangar
