// What the download logic needs from the download window. Texts are ANSI.
#pragma once

#include <string_view>

#include "downloader/progress_poll.h"

namespace hangar {

class DownloadView {
 public:
  virtual ~DownloadView() = default;

  // The cover label over the cut-out, and its caption.
  virtual void ShowCover(bool shown) = 0;
  virtual void SetCoverCaption(std::string_view text) = 0;
  // Loads the download site's page into the cut-out and shows the cut-out.
  virtual void ShowDownloadSite(std::string_view address) = 0;
  // Empties the cut-out's browser ("about:blank").
  virtual void BlankDownloadSite() = 0;
  // Shows the start button, enabled, with the caption "开始下载".
  virtual void ShowStartButton() = 0;

  // The progress poll: PollProgress every millisecond while it runs.
  virtual void StartPoll() = 0;
  virtual void StopPoll() = 0;
  virtual void ShowBar(int percent) = 0;
  virtual void ShowTexts(const ProgressTexts& texts) = 0;

  // True when "下载完成后运行安装" is chosen, false for "下载完成打开文件夹".
  virtual bool RunInstallChosen() const = 0;
  // Waits while window events go on; false when the window was closed meanwhile.
  virtual bool Pause(int milliseconds) = 0;
  // Opens the files window modally over this one.
  virtual void OpenFilesWindow() = 0;
};

}  // namespace hangar
