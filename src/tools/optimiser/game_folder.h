#pragma once

#include <string>

namespace hangar::optimiser {

// The game folder that 配置.ini beside this program names ("设置"/"游戏路径"), as a full path
// without a trailing separator; empty when none is stored.
std::wstring StoredGameFolder();

}  // namespace hangar::optimiser
