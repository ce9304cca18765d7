// The logic of the download window: its set-up for the captured address, the capture on the
// download site, the start, the progress poll and the completion. Runs on the UI thread; talks
// to the window through DownloadView and to the user through the ports.
#pragma once

#include <string>
#include <string_view>

#include "downloader/download_ports.h"
#include "downloader/download_view.h"
#include "downloader/progress_poll.h"
#include "formats/zip_unpacker.h"

namespace hangar {

class DownloadController {
 public:
  DownloadController(DownloadView& view, DownloadPorts ports);

  // At the window's opening and on a click on the cover label: the cut-out for a catalogue
  // address, the start button for a companion-box address, else "出错啦！". A running download
  // goes on. Nothing while a completion is under way.
  void SetUpDownloadWindow();
  // The status text of the cut-out's browser when a link asks for a new window. True when it
  // took the link as the download, which then has started.
  bool CaptureFromDownloadSite(std::string_view status_text);
  // Nothing while a completion is under way.
  void StartDownload();
  // One tick of the poll: the figures, then the failure message or the completion.
  void PollProgress();
  // The download is whole: unpacks and lists the files, or opens the cache folder.
  void CompleteDownload();
  // Opens the captured catalogue page in the player's web browser.
  void ManualDownload();

 private:
  // True when the completion ends here: the files window is open, or the window was closed
  // meanwhile. False when the archive did not unpack and the folder is to be opened.
  bool OfferInstallation();
  // The download failed: the poll ends, the cover says so and `message` (ANSI) is shown.
  void ShowFailure(const std::string& message);

  DownloadView& view_;
  DownloadPorts ports_;
  ProgressPoll poll_;
  ZipUnpacker unpacker_;
  // The completion waits while window events go on: clicks then must not start anything.
  bool completing_ = false;
};

}  // namespace hangar
