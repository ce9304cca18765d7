#pragma once

#include <string>

namespace hangar::optimiser {

// The game folder that the programs' 配置.ini names ("设置"/"游戏路径"), as a full path without
// a trailing separator; empty when none is stored. The programs wrote this one into their work
// folder, and their settings file is found from there.
std::wstring StoredGameFolder();

}  // namespace hangar::optimiser
