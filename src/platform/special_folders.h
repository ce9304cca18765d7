#pragma once

#include <string>

namespace hangar {

// The current user's desktop folder, ANSI, ending in a separator; on Windows empty when the
// system gives none.
std::string DesktopFolder();
// The temporary-files folder, ANSI, ending in a separator; on Windows empty when the system
// gives none.
std::string TempFolder();

}  // namespace hangar
