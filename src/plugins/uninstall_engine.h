// Uninstalling the record with a given InstallTime: its files, its picture, its record.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/change_journal.h"
#include "plugins/game_layout.h"
#include "plugins/interrupted_change.h"
#include "plugins/journal_replay.h"
#include "plugins/plugin_files.h"
#include "plugins/plugin_register.h"
#include "plugins/register_lock.h"

namespace hangar {

enum class UninstallStatus {
  kRemoved,             // a record was removed and the register saved
  kRegisterMissing,     // no register file for the version
  kRegisterUnreadable,  // register not loadable, or with a root of another name
  kNoRecords,           // register without records
  kNotFound,            // no record carries the InstallTime
  kInvalidTime,         // the record's InstallTime is none the installer draws; nothing deleted
  kRegisterBusy,        // another program kept the register for the whole wait; nothing deleted
  kLockFailed,          // the register's folder could not be locked; nothing deleted
  kInterrupted,         // what another program left half-done could not be settled (`settle`)
  kJournalFailed,       // the journal could not be written; nothing changed
  kStepFailed,          // a file could not be put back or removed (`failure`): all is as it was
  kSaveFailed,          // the register could not be written back: all is as it was
  kNotKept,             // switching off: the plug-in could not be listed; nothing changed
};

struct UninstallResult {
  UninstallStatus status = UninstallStatus::kNoRecords;
  // Counts of what was done.
  int files_deleted = 0;
  int files_restored = 0;  // put back as they were before the record's install overwrote them
  int files_kept = 0;      // still listed by another remaining record
  int files_skipped = 0;   // unsafe paths
  SettleResult settle = SettleResult::kSettled;
  std::optional<StepFailure> failure;
  // After kSaveFailed: false when a file stays moved, the journal kept for the next program.
  bool taken_back = true;
};

// Leaves res_mods\<version> as if the remaining records had been installed alone, in their order:
// a file that a later record overwrote stays, and what lay under this record's copy becomes what
// lies under the later one's; otherwise the file the record's install overwrote comes back from
// its backup, or the file goes. A journal, written before the first change, lets the next program
// finish an uninstall that was stopped half-way. An uninstall that cannot put back or remove one
// of the files, or save the register, takes back what it did and keeps the record.
UninstallResult UninstallPlugin(const GameLayout& layout, std::string_view install_time,
                                const LockWait& wait = {},
                                PluginFiles& files = SystemPluginFiles());

// UninstallPlugin for a plug-in switched off: its kept package and picture stay, and under the
// lock, before the journal, `keep` is given the record to list it among the
// switched-off plug-ins; false from it stops all with kNotKept. A program killed after that
// finishes the uninstall, so the plug-in ends wholly off, or, killed before the journal, finds
// it still recorded: a record wins over its listing.
UninstallResult SwitchOffPlugin(const GameLayout& layout, std::string_view install_time,
                                const std::function<bool(const PluginRecord&)>& keep,
                                const LockWait& wait = {},
                                PluginFiles& files = SystemPluginFiles());

// Chinese (UTF-8), for the player: the outcome of an uninstall that did not remove the record,
// naming the file and why. Empty for kRemoved.
std::string UninstallProblemText(const UninstallResult& result, const GameLayout& layout,
                                 std::string_view install_time);

}  // namespace hangar
