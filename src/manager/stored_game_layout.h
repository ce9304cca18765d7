// The game folder and version that the installed list and uninstall work on, as stored.
#pragma once

#include <optional>

#include "common/dialogs.h"
#include "config/settings.h"
#include "plugins/game_layout.h"

namespace hangar {

// The stored game folder and version; when either is missing, or the version names no plain
// folder, the user is told which ("未设置游戏路径？ 或者游戏路径错误！" or "获取游戏版本失败！")
// and there is nothing.
std::optional<GameLayout> ReadStoredGameLayout(const Settings& settings, Dialogs& dialogs);

}  // namespace hangar
