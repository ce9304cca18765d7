// Any bytes as the journal of a change in progress, read as the programs read it: as an install's
// or uninstall's journal, else as a move's. A journal is taken only when it is whole and names
// nothing outside the game, and what is taken is written back to the same journal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/path_text.h"
#include "plugins/change_journal.h"
#include "plugins/game_layout.h"
#include "plugins/migration_journal.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckNames(const hangar::ChangeJournal& journal) {
  Check(hangar::IsInstallTime(journal.install_time));
  for (const auto* names : {&journal.new_folders, &journal.new_files, &journal.overwritten_files}) {
    for (const std::string& name : *names) Check(hangar::IsSafeStoredName(name));
  }
  Check(journal.picture.empty() || hangar::IsSafeStoredName(journal.picture));
  for (const hangar::UninstallStep& step : journal.steps) {
    Check(hangar::IsSafeStoredName(step.file));
    Check(step.later_install_time.empty() || hangar::IsInstallTime(step.later_install_time));
  }
}

void CheckNames(const hangar::MigrationJournal& journal) {
  Check(hangar::IsPlainFolderName(journal.from_version));
  Check(hangar::IsPlainFolderName(journal.to_version));
  for (const auto& record : journal.records) {
    Check(hangar::IsInstallTime(record.old_time) && hangar::IsInstallTime(record.new_time));
  }
  for (const auto* names : {&journal.new_folders, &journal.new_files, &journal.new_pictures,
                            &journal.removed_files, &journal.old_pictures}) {
    for (const std::string& name : *names) Check(hangar::IsSafeStoredName(name));
  }
  for (const auto* saved_files : {&journal.covered_files, &journal.restored_files}) {
    for (const auto& saved : *saved_files) {
      Check(hangar::IsInstallTime(saved.install_time) && hangar::IsSafeStoredName(saved.file));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<hangar::ChangeJournal> journal = hangar::ParseJournal(text);
  if (journal) {
    CheckNames(*journal);
    Check(hangar::ParseJournal(hangar::JournalText(*journal)) == journal);
    return 0;
  }
  const std::optional<hangar::MigrationJournal> move = hangar::ParseMigrationJournal(text);
  if (!move) return 0;
  CheckNames(*move);
  Check(hangar::ParseMigrationJournal(hangar::MigrationJournalText(*move)) == move);
  return 0;
}
