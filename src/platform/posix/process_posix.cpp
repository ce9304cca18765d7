#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process.h"

namespace hangar {

long CurrentProcessId() { return static_cast<long>(::getpid()); }

bool ProcessIsRunning(long process_id) {
  if (process_id <= 0) return false;
  // Signal 0 only checks: it fails with ESRCH when there is no such process.
  return ::kill(static_cast<pid_t>(process_id), 0) == 0 || errno != ESRCH;
}

}  // namespace hangar
