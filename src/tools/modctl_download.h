// modctl download: fetches an address into a file with the manager's download component and
// its parameters.
#pragma once

#include <ostream>

#include "tools/modctl_options.h"

namespace hangar {

// Operands: the address and the file. The file appears only complete: until then the bytes go
// to FILE.part, which a failed download removes. Writes UTF-8; returns the exit code.
int DownloadToFile(const ModctlOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hangar
