// Servers that tests start as child processes, and how they end.
#pragma once

#include <sys/types.h>

namespace hangar::testing {

// Did the child end? Reaps it when it did.
bool ChildExited(pid_t pid);

// Asks the child to end (SIGTERM), kills it when it has not ended within a few seconds, and
// reaps it.
void StopChild(pid_t pid);

}  // namespace hangar::testing
