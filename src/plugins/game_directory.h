// Finding the game folder (the one that holds wotlauncher.exe) when none is stored.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/dialogs.h"
#include "config/settings.h"

namespace hangar {

// kNotStored: a folder was chosen but the settings file could not be written, which the user has
// been told; asking again would only fail again.
enum class DiscoveryOutcome { kFound, kDeclined, kDismissed, kNotStored };

// True when folder + "\wotlauncher.exe" exists as a file or a folder.
bool HoldsLauncher(std::string_view folder);

// The working folder of the game's desktop shortcut D + "坦克世界.lnk"; "" when there is
// none. A Windows-form folder is mapped through the Wine prefix's drive links when possible.
std::string ShortcutWorkingFolder();

// The manager's "管理" and the installer's start-up. `shortcut_folder` is what
// ShortcutWorkingFolder() returned. kFound only once the folder is stored.
DiscoveryOutcome FindGameDirectory(Settings& settings, Dialogs& dialogs,
                                   std::string_view shortcut_folder);

// The manager's "启动游戏": stores what it finds or is told and calls `relaunch`, or stores
// nothing when the user cancels.
void FindGameDirectoryForLaunch(Settings& settings, Dialogs& dialogs,
                                std::string_view shortcut_folder,
                                const std::function<void()>& relaunch);

}  // namespace hangar
