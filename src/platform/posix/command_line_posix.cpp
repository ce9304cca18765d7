#include "common/ansi_text.h"
#include "platform/command_line.h"

namespace hangar {

std::vector<std::string> PackageArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Utf8ToAnsi(argv[i]));
  return arguments;
}

}  // namespace hangar
