#include "platform/code_page.h"
#include "platform/command_line.h"

namespace hangar {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Utf8ToAnsi(argv[i]));
  return arguments;
}

// The shell has split the installer's arguments like any program's.
std::vector<std::string> PackageArguments(int argc, char** argv) {
  return ProgramArguments(argc, argv);
}

std::optional<std::string> UnwritableArgument() { return std::nullopt; }

}  // namespace hangar
