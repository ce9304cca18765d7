#include "plugins/change_journal.h"

#include <array>

#include "common/ansi_text.h"
#include "plugins/line_field.h"
#include "plugins/plugin_register.h"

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
    journal.steps.push_back({action, fields.back(), names_later ? fields[1] : ""});
    return true;
  }
  return false;
}

bool ParseLine(const std::vector<std::string>& fields, ChangeJournal& journal) {
  const std::string& word = fields[0];
  if (fields.size() == 2 && word == "folder") {
    journal.new_folders.push_back(fields[1]);
  } else if (fields.size() == 2 && word == "new") {
    journal.new_files.push_back(fields[1]);
  } else if (fields.size() == 2 && word == "overwrite") {
    journal.overwritten_files.push_back(fields[1]);
  } else if (fields.size() == 2 && word == "picture") {
    journal.new_picture = fields[1];
  } else {
    return ParseUninstallStep(word, fields, journal);
  }
  return true;
}

}  // namespace

std::string JournalPath(std::string_view game_directory, std::string_view game_version) {
  return PictureFolder(game_directory, game_version) + "\\journal";
}

std::string BackupFolder(std::string_view game_directory, std::string_view game_version,
                         std::string_view install_time) {
  return PictureFolder(game_directory, game_version) + "\\backup\\" + std::string(install_time);
}

std::string JournalText(const ChangeJournal& journal) {
  std::string text;
  const bool install = journal.kind == ChangeJournal::Kind::kInstall;
  AddLine(text, install ? "install" : "uninstall", journal.install_time);
  for (const std::string& folder : journal.new_folders) AddLine(text, "folder", folder);
  for (const std::string& file : journal.new_files) AddLine(text, "new", file);
  for (const std::string& file : journal.overwritten_files) AddLine(text, "overwrite", file);
  if (!journal.new_picture.empty()) AddLine(text, "picture", journal.new_picture);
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
  return text;
}

std::optional<ChangeJournal> ParseJournal(std::string_view text) {
  ChangeJournal journal;
  bool first = true;
  for (const std::string& line : SplitText(text, '\n')) {
    if (line.empty()) continue;
    std::vector<std::string> fields = SplitText(line, '\t');
    for (std::string& field : fields) {
      std::optional<std::string> name = UnescapeField(field);
      if (!name) return std::nullopt;
      field = std::move(*name);
    }
    if (first) {
      if (fields.size() != 2 || (fields[0] != "install" && fields[0] != "uninstall")) {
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

}  // namespace hangar
