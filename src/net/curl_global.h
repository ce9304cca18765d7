#pragma once

namespace hangar {

// libcurl's global set-up, done once for the process before the first handle is made, whichever
// thread gets there first.
void InitCurlOnce();

}  // namespace hangar
