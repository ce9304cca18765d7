// Any bytes as the journal of a change in progress: a journal is taken only when it is whole and
// names nothing outside the game, and what is taken is written back to the same journal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "plugins/change_journal.h"
#include "plugins/game_layout.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<hangar::ChangeJournal> journal = hangar::ParseJournal(text);
  if (!journal) return 0;
  CheckNames(*journal);
  Check(hangar::ParseJournal(hangar::JournalText(*journal)) == journal);
  return 0;
}
