// The game folder and version that the installed list and uninstall work on.
#pragma once

#include <optional>
#include <string>

#include "common/dialogs.h"
#include "common/settings.h"

namespace hangar {

struct GameTarget {
  std::string directory;  // ANSI, as stored
  std::string version;
};

// The stored game folder and version; when either is missing the user is told which
// ("未设置游戏路径？ 或者游戏路径错误！" or "获取游戏版本失败！") and there is nothing.
std::optional<GameTarget> ReadGameTarget(const Settings& settings, Dialogs& dialogs);

}  // namespace hangar
