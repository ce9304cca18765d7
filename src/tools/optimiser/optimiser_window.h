// The small window of wot.exe: the memory in use, what the last trim did, and "立即整理".
#pragma once

#include <windows.h>

namespace hangar::optimiser {

// Registers the window's class and shows the window; nullptr when it cannot be created. Closing
// the window ends the message loop with exit code 0.
HWND OpenOptimiserWindow(HINSTANCE instance, int show);

}  // namespace hangar::optimiser
