/*
 * Stores the link and its mode, then asks for the download window, in that order because the
 * window is set up from the stored state.
 */
#include "downloader/link_capture.h"

#include <utility>

#include "common/ansi_text.h"

namespace hangar {

LinkCapture::LinkCapture(DownloaderState& state, std::function<void()> open_window)
    : state_(state), open_window_(std::move(open_window)) {}

bool LinkCapture::CaptureFromCatalogue(std::string_view status_text) {
  state_.catalogue_page_address = status_text;
  state_.mode = DownloadMode::Catalogue;
  open_window_();
  return true;
}

bool LinkCapture::CaptureFromCompanionBox(std::string_view status_text) {
  // 0 means not found; state and window stay untouched.
  if (FindText(status_text, "Download.php") == 0) return false;
  state_.mode = DownloadMode::CompanionBox;
  state_.companion_download_address = status_text;
  open_window_();
  return true;
}

}  // namespace hangar
