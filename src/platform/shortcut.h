#pragma once

#include <string>
#include <string_view>

namespace hangar {

// The working folder recorded in a Windows shortcut (.lnk) file, ANSI; "" when the file is
// missing, unreadable or records none. Outside Windows, a Windows-form folder ("C:\Games\x")
// is mapped through the Wine prefix's drive links when the prefix has one for that drive.
std::string ReadShortcutWorkingFolder(std::string_view lnk_path);

}  // namespace hangar
