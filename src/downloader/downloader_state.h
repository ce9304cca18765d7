// The downloader's values that live as long as the process: what the captures found, what the
// next start fetches, the task record and the download component. The program makes one before
// its main window and drops it after; tests make their own. Everything but the component's
// notifications is used on the UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "downloader/download_mode.h"
#include "downloader/task_progress.h"
#include "net/download.h"
#include "net/task_param.h"

namespace hangar {

struct DownloaderState {
  // The package size that the component last reported for the current start.
  std::int64_t PackageSize() const { return progress->PackageSize(); }

  // Texts are ANSI.
  DownloadMode mode = DownloadMode::Catalogue;
  std::string catalogue_page_address;
  std::string companion_download_address;
  std::string download_address;
  std::string package_name;
  TaskParam task_param;
  // What the component reports about the task of the latest start.
  std::shared_ptr<TaskProgress> progress = std::make_shared<TaskProgress>();
  // Last, so that it goes first: a running task is stopped before anything it reports to.
  Download download;
};

}  // namespace hangar
