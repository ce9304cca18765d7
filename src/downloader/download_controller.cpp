#include "downloader/download_controller.h"

#include <chrono>
#include <string>
#include <utility>

#include "common/ansi_text.h"
#include "common/http_address.h"
#include "config/sites.h"
#include "downloader/cache_folder.h"
#include "downloader/cover_caption.h"
#include "downloader/progress_figures.h"
#include "downloader/start_download.h"
#include "net/download_failure.h"
#include "platform/code_page.h"

namespace hangar {

namespace {

// The player reads "下载完成！ 打开安装窗口.." for this long before anything else happens.
constexpr int kCompletionPauseMs = 1000;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

DownloadController::DownloadController(DownloadView& view, DownloadPorts ports)
    : view_(view), ports_(std::move(ports)) {}

void DownloadController::SetUpDownloadWindow() {
  // The completion is about to list or open what it downloaded: another download now would
  // change the files under it.
  if (completing_) return;
  view_.ShowCover(false);
  DownloaderState& state = ports_.state;
  if (state.mode == DownloadMode::Catalogue && !state.catalogue_page_address.empty()) {
    view_.ShowDownloadSite(state.catalogue_page_address);
  } else if (state.mode == DownloadMode::CompanionBox &&
             !state.companion_download_address.empty()) {
    view_.ShowStartButton();
    state.download_address = state.companion_download_address;
  } else {
    ports_.dialogs.ShowMessage(Ansi("出错啦！"));
  }
}

bool DownloadController::CaptureFromDownloadSite(std::string_view status_text) {
  if (!IsHttpAddress(status_text) || FindText(status_text, DownloadHost(ports_.settings)) == 0) {
    return false;
  }
  ports_.state.download_address = status_text;
  StartDownload();
  view_.ShowCover(true);
  view_.BlankDownloadSite();
  return true;
}

void DownloadController::StartDownload() {
  if (completing_) return;
  view_.SetCoverCaption(Ansi(kCoverCaption));
  if (!hangar::StartDownload(ports_.state, ports_.work_folder)) {
    ShowFailure(FailureText(Ansi("上一个下载仍未结束，请稍后再试")));
    return;
  }
  poll_.Restart(NowMs());
  view_.StartPoll();
}

void DownloadController::PollProgress() {
  Download& download = ports_.state.download;
  const std::int64_t bytes = download.Speed();
  const PollTick tick = poll_.Tick(*ports_.state.progress, download.DoneLength(), bytes, NowMs());
  view_.ShowBar(tick.figures.bar);
  if (tick.texts) view_.ShowTexts(*tick.texts);
  if (tick.failure) {
    ShowFailure(FailureText(Utf8ToAnsi(DownloadFailureText(*tick.failure))));
  } else if (tick.figures.complete) {
    CompleteDownload();
  }
}

void DownloadController::CompleteDownload() {
  view_.StopPoll();
  if (!FinishPackage(ports_.state)) {
    ShowFailure(FailureText(Ansi("无法保存文件")));
    return;
  }
  completing_ = true;
  const bool done = view_.RunInstallChosen() && OfferInstallation();
  completing_ = false;
  if (!done) ports_.shell.Open(CacheFolder(ports_.work_folder));
}

void DownloadController::ShowFailure(const std::string& message) {
  view_.StopPoll();
  // The cover stays over the cut-out: it says so, and a click on it leads back to the links.
  view_.SetCoverCaption(Ansi("下载失败，点我重新获取下载地址..."));
  ports_.dialogs.ShowMessage(message);
}

void DownloadController::ManualDownload() {
  // The address is the catalogue page's: a local file or a network path there must not start
  // anything.
  if (IsHttpAddress(ports_.state.catalogue_page_address)) {
    ports_.shell.Open(ports_.state.catalogue_page_address);
  }
}

bool DownloadController::OfferInstallation() {
  view_.SetCoverCaption(Ansi("下载完成！ 打开安装窗口.."));
  // The cache folder keeps what earlier downloads of this run left: the files window lists them
  // as well, and the manager removes the whole folder when it exits.
  if (!view_.Pause(kCompletionPauseMs) || !view_.Pause(kCompletionPauseMs)) return true;
  const DownloaderState& state = ports_.state;
  if (state.mode == DownloadMode::CompanionBox) {
    view_.OpenFilesWindow();
    return true;
  }
  const std::string folder = CacheFolder(ports_.work_folder);
  if (unpacker_.Unpack(PackagePath(state, ports_.work_folder), folder).Unpacked()) {
    if (view_.Pause(kCompletionPauseMs)) view_.OpenFilesWindow();
    return true;
  }
  ports_.dialogs.ShowMessage(Ansi("解压失败！ 打开文件夹和下载网址"));
  ports_.shell.Open(MakerSite(ports_.settings) + "/a/Index1.asp");
  return false;
}

}  // namespace hangar
