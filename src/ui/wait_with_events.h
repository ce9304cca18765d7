#pragma once

#include "plugins/register_lock.h"

namespace hangar {

// Waits `milliseconds` on the UI thread while window events keep being processed.
void WaitWithEvents(int milliseconds);

// A register change's wait for another program, made on the UI thread: the windows stay painted
// and the timers run, but clicks and keys wait until the change is done, so that nothing starts
// a second change in the middle of the first.
LockWait RegisterWaitOnUiThread();

}  // namespace hangar
