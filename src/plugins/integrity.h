// Whether the files of the installed plug-ins are still as their installs left them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin_register.h"

namespace hangar {

struct DamagedFile {
  enum class Damage { kMissing, kChanged };
  std::string file;  // relative to res_mods\<version>
  Damage damage = Damage::kMissing;

  friend bool operator==(const DamagedFile&, const DamagedFile&) = default;
};

struct RecordIntegrity {
  std::string install_time;
  std::string name;
  // False for a record installed before hashes were kept: nothing to compare with.
  bool checked = false;
  std::vector<DamagedFile> damaged;
};

// Each of `records` (of the version's register, in its order). A file is compared with the hash of
// the last record that copied it, since a later plug-in's copy rightly replaced an earlier one's.
std::vector<RecordIntegrity> CheckRecords(std::string_view game_directory,
                                          std::string_view game_version,
                                          const std::vector<PluginRecord>& records);

// CheckRecords for every record of the version's register. Nothing when the register cannot be
// read; no records when it is missing.
std::optional<std::vector<RecordIntegrity>> CheckInstalledFiles(std::string_view game_directory,
                                                                std::string_view game_version);

// ANSI, for a tooltip or a terminal: one line a damaged file, "缺失：" or "已改动：" + its name.
std::string DamageLines(const std::vector<DamagedFile>& damaged);

}  // namespace hangar
