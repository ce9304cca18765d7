// Whether the files of the installed plug-ins are still as their installs left them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plugins/game_layout.h"
#include "plugins/interrupted_change.h"
#include "plugins/plugin_register.h"
#include "plugins/register_lock.h"

namespace hangar {

struct DamagedFile {
  enum class Damage {
    kMissing,
    kChanged,
    kUnreadable,  // there, but not a regular file or not readable to its end
  };
  std::string file;  // relative to res_mods\<version>
  Damage damage = Damage::kMissing;

  friend bool operator==(const DamagedFile&, const DamagedFile&) = default;
};

struct RecordIntegrity {
  std::string install_time;
  std::string name;
  // False for a record installed before hashes were kept, and for one whose hashes file is
  // damaged: nothing to compare with.
  bool checked = false;
  // The hashes file is there but cannot be read or parsed: that is damage in itself.
  bool hashes_damaged = false;
  std::vector<DamagedFile> damaged;

  bool Whole() const { return !hashes_damaged && damaged.empty(); }
};

// Each of `records` (of the version's register, in its order). A file is compared with the hash of
// the last record that copied it, since a later plug-in's copy rightly replaced an earlier one's.
std::vector<RecordIntegrity> CheckRecords(const GameLayout& layout,
                                          const std::vector<PluginRecord>& records);

struct InstalledFilesCheck {
  enum class Status {
    kChecked,             // `records` and `checks` hold the register's records, in its order
    kRegisterUnreadable,  // the register is there but cannot be read
    kNotSettled,          // the lock or a change left half-done stood in the way (`settle`)
  };
  Status status = Status::kChecked;
  SettleResult settle = SettleResult::kSettled;
  std::vector<PluginRecord> records;
  std::vector<RecordIntegrity> checks;
};

// Called with the register's records as soon as they are read, before any file is checked: a
// list can show them while their files, which may be many and large, are read.
using RecordsRead = std::function<void(const std::vector<PluginRecord>& records)>;

// CheckRecords for every record of the version's register, under the register's lock after
// settling what another program left half-done, so that no install or uninstall is caught
// half-way. No records when the register is missing.
InstalledFilesCheck CheckInstalledFiles(const GameLayout& layout, const LockWait& wait = {},
                                        const RecordsRead& records_read = {});

// ANSI, for a tooltip or a terminal: one line a damaged file, "缺失：", "已改动：" or "无法读取："
// + its name, after "校验值文件损坏" when the hashes file is damaged.
std::string DamageLines(const RecordIntegrity& check);

}  // namespace hangar
