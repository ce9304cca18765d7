#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/modctl_commands.h"
#include "tools/modctl_options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::optional<hangar::ModctlOptions> options = hangar::ParseModctlArguments(arguments);
  if (!options) {
    std::cerr << hangar::kModctlUsage;
    return 2;
  }
  return hangar::RunModctlCommand(*options, std::cout, std::cerr);
}
