#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hangar {

// The installer's arguments after the program's name, as ANSI texts; the first is the package.
// On Windows they are split from the wide command line the installer's own way, and a file name
// with a character the ANSI code page lacks comes as its short 8.3 name; elsewhere the shell has
// split them already and they arrive in the locale's encoding (UTF-8).
std::vector<std::string> PackageArguments(int argc, char** argv);

// A command-line program's arguments after its name, as ANSI texts: as PackageArguments, but on
// Windows split by the rules of the C runtime.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// On Windows, the first argument (as UTF-8) that the ANSI code page cannot write and that names
// no file with a short name to stand for it: in ANSI it would read "?" where those characters
// are, and name nothing. Nothing when every argument can be written, and always elsewhere.
std::optional<std::string> UnwritableArgument();

}  // namespace hangar
