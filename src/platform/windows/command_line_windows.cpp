#include <windows.h>

#include "common/ansi_text.h"
#include "platform/command_line.h"

namespace hangar {

std::vector<std::string> PackageArguments(int /*argc*/, char** /*argv*/) {
  return SplitCommandLine(GetCommandLineA());
}

}  // namespace hangar
