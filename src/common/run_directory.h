#pragma once

#include <string>

namespace hangar {

// The folder that holds the running program's file, as ANSI text, without a trailing
// separator.
std::string RunDirectory();

}  // namespace hangar
