// The capture of a download link on the two catalogue pages of the main window. Each capture
// reads the page's status text (the address of the link under the pointer) at the moment of
// the event and, when it takes the link, opens the download window through `open_window`,
// which the caller runs after the browser's event has returned.
#pragma once

#include <functional>
#include <string_view>

#include "downloader/downloader_state.h"

namespace hangar {

class LinkCapture {
 public:
  LinkCapture(DownloaderState& state, std::function<void()> open_window);

  // A new-window request of the maker's catalogue: every one is taken, whatever its address, so
  // the catalogue never opens a browser window of its own. Always true: cancel.
  bool CaptureFromCatalogue(std::string_view status_text);
  // A navigation of the companion box's page: taken only when the status text contains
  // "Download.php" (letter case counts). True: cancel.
  bool CaptureFromCompanionBox(std::string_view status_text);

 private:
  DownloaderState& state_;
  std::function<void()> open_window_;
};

}  // namespace hangar
