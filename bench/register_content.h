// The records of the benchmarks' registers, as players have them: a Chinese name, the picture's
// full path, a version, an author and six files, about 590 bytes a record in the register, so that
// 10,000 records make a register of about 5.9 MB.
#pragma once

#include <string>

#include "plugins/game_layout.h"
#include "plugins/plugin_register.h"

namespace hangar::bench {

inline constexpr int kFilesPerRecord = 6;

// InstallTime of record i (from 1): ten digits, as most drawn numbers have.
std::string BenchInstallTime(int i);

// Record i as the installer writes it into the register of `layout`.
PluginRecord BenchRecord(const GameLayout& layout, int i);

// The bytes of a register of records 1 to `records`.
std::string BenchRegisterBytes(const GameLayout& layout, int records);

}  // namespace hangar::bench
