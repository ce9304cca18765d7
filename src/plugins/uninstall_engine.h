// Uninstalling the record with a given InstallTime: its files, its picture, its record.
#pragma once

#include <string>
#include <string_view>

#include "plugins/register_lock.h"

namespace hangar {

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
  int files_kept = 0;     // still listed by another remaining record
  int files_skipped = 0;  // unsafe paths
};

UninstallResult UninstallPlugin(std::string_view game_directory, std::string_view game_version,
                                std::string_view install_time, const LockWait& wait = {});

}  // namespace hangar
