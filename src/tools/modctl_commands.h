// The commands of modctl over the core: show a package, install it, list the register and
// uninstall a record.
#pragma once

#include <ostream>

#include "tools/modctl_options.h"

namespace hangar {

// Writes UTF-8 to `out` and `err`; returns the process's exit code: 0 done, 1 failed.
int RunModctlCommand(const ModctlOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hangar
