#include "plugins/change_journal.h"

#include <array>
#include <utility>

#include "plugins/game_layout.h"
#include "plugins/journal_lines.h"

namespace hangar {

namespace {

using Action = UninstallStep::Action;

constexpr std::array<std::pair<Action, std::string_view>, 4> kActionWords{{
    {Action::kRestore, "restore"},
    {Action::kDelete, "delete"},
    {Action::kHandDown, "handdown"},
    {Action::kDrop, "drop"},
}};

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
  if (fields.size() == 3 && (word == "under" || word == "undernew")) {
    if (!IsInstallTime(fields[1])) return false;
    journal.covered_files.push_back({fields[1], fields[2], word == "under"});
    return true;
  }
  if (fields.size() == 2 && word == "folder") {
    journal.new_folders.push_back(fields[1]);
  } else if (fields.size() == 2 && word == "new") {
    journal.new_files.push_back(fields[1]);
  } else if (fields.size() == 2 && word == "overwrite") {
    journal.overwritten_files.push_back(fields[1]);
  } else if (fields.size() == 2 && word == "picture") {
    journal.picture = fields[1];
  } else if (fields.size() == 2 && word == "package" && IsKeptPackageName(fields[1])) {
    journal.package = fields[1];
  } else {
    return ParseUninstallStep(word, fields, journal);
  }
  return true;
}

}  // namespace

std::string JournalText(const ChangeJournal& journal) {
  std::string text;
  const bool install = journal.kind == ChangeJournal::Kind::kInstall;
  AddJournalLine(text, {install ? "install" : "uninstall", journal.install_time});
  for (const std::string& folder : journal.new_folders) AddJournalLine(text, {"folder", folder});
  for (const std::string& file : journal.new_files) AddJournalLine(text, {"new", file});
  for (const std::string& file : journal.overwritten_files) {
    AddJournalLine(text, {"overwrite", file});
  }
  for (const CoveredFile& covered : journal.covered_files) {
    AddJournalLine(
        text, {covered.saved ? "under" : "undernew", covered.later_install_time, covered.file});
  }
  if (!journal.picture.empty()) AddJournalLine(text, {"picture", journal.picture});
  if (!journal.package.empty()) AddJournalLine(text, {"package", journal.package});
  for (const UninstallStep& step : journal.steps) {
    for (const auto& [action, word] : kActionWords) {
      if (action != step.action) continue;
      if (step.later_install_time.empty()) {
        AddJournalLine(text, {word, step.file});
      } else {
        AddJournalLine(text, {word, step.later_install_time, step.file});
      }
    }
  }
  return CloseJournal(std::move(text));
}

std::optional<ChangeJournal> ParseJournal(std::string_view text) {
  const std::optional<std::vector<std::vector<std::string>>> lines = ReadJournalLines(text);
  if (!lines) return std::nullopt;
  ChangeJournal journal;
  bool first = true;
  for (const std::vector<std::string>& fields : *lines) {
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

}  // namespace hangar
