#pragma once

#include <string_view>

namespace hangar {

// Opens a program, document, folder or web address through the shell with the verb "open":
// no parameters, window shown normally. The result is not examined by any caller but tests.
bool ShellOpen(std::string_view target);

// True where ShellOpen can start a Windows program: on Windows, and where Wine is on the PATH.
bool CanRunWindowsPrograms();

}  // namespace hangar
