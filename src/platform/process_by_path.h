#pragma once

#include <string_view>

namespace hangar {

// Ends the first running process whose program file is named `file_name` (ANSI, compared without
// regard to case), with exit code 0 where the system lets the caller choose one. On Linux a
// program that Wine runs counts by the Windows program it runs. False when there is none or it
// could not be ended.
bool EndFirstProcessNamed(std::string_view file_name);

}  // namespace hangar
