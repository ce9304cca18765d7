#pragma once

namespace hangar {

// Waits `milliseconds` on the UI thread while window events keep being processed.
void WaitWithEvents(int milliseconds);

}  // namespace hangar
