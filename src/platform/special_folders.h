#pragma once

#include <string>

namespace hangar {

// The current user's desktop folder, ANSI, ending in a separator; on Windows empty when the
// system gives none.
std::string DesktopFolder();
// The temporary-files folder, ANSI, ending in a separator; on Windows empty when the system
// gives none.
std::string TempFolder();
// The current user's folder for settings: $XDG_CONFIG_HOME, else ~/.config; on Windows the
// roaming application-data folder. ANSI, ending in a separator; empty when there is none.
std::string UserConfigFolder();
// The current user's folder for cached files: $XDG_CACHE_HOME, else ~/.cache; on Windows the
// local application-data folder. ANSI, ending in a separator; empty when there is none.
std::string UserCacheFolder();

}  // namespace hangar
