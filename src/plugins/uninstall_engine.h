// Uninstalling the record with a given InstallTime: its files, its picture, its record.
#pragma once

#include <string>
#include <string_view>

#include "plugins/change_journal.h"
#include "plugins/plugin_files.h"
#include "plugins/register_lock.h"

namespace hangar {

class XmlDocument;

enum class UninstallStatus {
  kRemoved,             // a record was removed and the register saved
  kVersionNotAFolder,   // the version is not one plain folder name; nothing was looked at
  kRegisterMissing,     // no register file for the version
  kRegisterUnreadable,  // register not loadable, or with a root of another name
  kNoRecords,           // register without records
  kNotFound,            // no record carries the InstallTime
  kRegisterBusy,        // another program kept the register for the whole wait; nothing deleted
  kSaveFailed,          // the register could not be written back
};

struct UninstallResult {
  UninstallStatus status = UninstallStatus::kNoRecords;
  int files_deleted = 0;
  int files_restored = 0;  // put back as they were before the record's install overwrote them
  int files_kept = 0;      // still listed by another remaining record
  int files_skipped = 0;   // unsafe paths
};

// Leaves res_mods\<version> as if the remaining records had been installed alone, in their order:
// a file that a later record overwrote stays, and what lay under this record's copy becomes what
// lies under the later one's; otherwise the file the record's install overwrote comes back from
// its backup, or the file goes. A journal, written before the first change, lets the next program
// finish an uninstall that was stopped half-way; kSaveFailed leaves the journal for it.
UninstallResult UninstallPlugin(std::string_view game_directory, std::string_view game_version,
                                std::string_view install_time, const LockWait& wait = {},
                                PluginFiles& files = SystemPluginFiles());

// Carries out an uninstall's journal on the loaded register, whose record at `position` it
// names: the file steps, the picture, the record; saves the register and removes the backup
// folder and the journal. False when the register could not be saved.
bool FinishUninstall(XmlDocument& document, int position, std::string_view game_directory,
                     std::string_view game_version, const ChangeJournal& journal,
                     PluginFiles& files);

}  // namespace hangar
