#pragma once

#include <string_view>

namespace hangar {

// Ends the first running process whose program is the file at `program_path` (ANSI): the same
// file as its image's final path names, however either path is spelt (links, and on Windows the
// case of letters and 8.3 names), so that a program of the same name elsewhere is left alone.
// The exit code is 0 where the system lets the caller choose one. On Linux a program that Wine
// runs counts by the program file that Wine was given. False when there is none or it could not
// be ended.
bool EndProcessRunning(std::string_view program_path);

}  // namespace hangar
