// wot.exe: the memory optimiser that hangar carries and starts. It empties the working sets of
// the game's processes every minute and when asked, and shows how much memory is in use.
#include <windows.h>

#include "optimiser_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  if (hangar::optimiser::OpenOptimiserWindow(instance, show) == nullptr) return 1;
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
