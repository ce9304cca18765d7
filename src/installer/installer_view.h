// What the installer's logic needs from its window. Texts are ANSI.
#pragma once

#include <functional>
#include <string_view>

#include "formats/package_info.h"

namespace hangar {

class InstallerView {
 public:
  virtual ~InstallerView() = default;

  // Shows the window with the splash over it.
  virtual void ShowSplash() = 0;
  // Both act only while the splash is still open.
  virtual void SetSplashStatus(std::string_view text) = 0;
  virtual void CloseSplash() = 0;

  // The bytes of the package's picture file; no picture when they are none.
  virtual void ShowPicture(std::string_view bytes) = 0;
  virtual void ShowCaptions(const PackageInfo& info) = 0;
  virtual void SetInstallEnabled(bool enabled) = 0;

  // Waits while window events keep being processed.
  virtual void Wait(int milliseconds) = 0;
  // Callable from any thread: runs `work` on the UI thread in posting order; dropped once the
  // window is gone. Never waits for the UI thread.
  virtual void PostToUi(std::function<void()> work) = 0;
  virtual void CloseWindow() = 0;
};

}  // namespace hangar
