#include <unistd.h>

#include "platform/terminal.h"

namespace hangar {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace hangar
