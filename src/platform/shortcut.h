#pragma once

#include <string>
#include <string_view>

namespace hangar {

// The working folder recorded in a Windows shortcut (.lnk) file, ANSI; "" when the file is
// missing, unreadable or records none.
std::string ReadShortcutWorkingFolder(std::string_view lnk_path);

}  // namespace hangar
