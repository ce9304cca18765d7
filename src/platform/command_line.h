#pragma once

#include <string>
#include <vector>

namespace hangar {

// The installer's arguments after the program's name, as ANSI texts; the first is the package.
// On Windows they are split from the raw command line the installer's own way; elsewhere the
// shell has split them already and they arrive in the locale's encoding (UTF-8).
std::vector<std::string> PackageArguments(int argc, char** argv);

}  // namespace hangar
