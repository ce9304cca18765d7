// The id of a process that has run and ended, for tests of what is left when its owner is gone.
#pragma once

namespace hangar::testing {

// Starts a child that ends at once (on Windows this test program, running no test), waits for
// it and returns its id.
long EndedProcessId();

}  // namespace hangar::testing
