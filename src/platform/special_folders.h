#pragma once

#include <string>

namespace hangar {

// The current user's desktop folder, ANSI, ending in a separator.
std::string DesktopFolder();
// The temporary-files folder, ANSI, ending in a separator.
std::string TempFolder();

}  // namespace hangar
