#pragma once

#include <string_view>

namespace hangar {

// Opens a program, document, folder or web address through the shell with the verb "open":
// no parameters, window shown normally. The result is not examined by any caller but tests.
bool ShellOpen(std::string_view target);

// Starts the Windows program `program` (ANSI), whose windows show Chinese texts: on Windows as
// ShellOpen does; elsewhere through Wine (false without it) in the locale zh_CN.UTF-8, from which
// Wine takes the code page 936 and fonts with Chinese characters, without Wine's debugging output
// and without its offers to install .NET and a browser engine into a new prefix, which the
// program does not use.
bool OpenWindowsProgram(std::string_view program);

// True where ShellOpen can start a Windows program: on Windows, and where Wine is on the PATH.
bool CanRunWindowsPrograms();

}  // namespace hangar
