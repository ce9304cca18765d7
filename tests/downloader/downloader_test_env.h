// What the downloader's logic tests share: a run folder with the download cache, settings that
// point at a site, the scripted dialogs, the recording shell and association and the downloader's
// own values.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "config/setting_keys.h"
#include "config/settings.h"
#include "downloader/download_ports.h"
#include "downloader/downloader_state.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
#include "support/nginx_server.h"
#include "support/recording_association.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace hangar::testing {

struct DownloaderEnv {
  // `site`: the scheme, host and port that the maker's site and the download host live on;
  // by default a port where nothing answers.
  explicit DownloaderEnv(const std::string& site = UnreachableSite()) {
    settings.WriteSetting(keys::kSectionSites, keys::kMakerSite, site);
    settings.WriteSetting(keys::kSectionSites, keys::kDownloadSite, site + "/dl");
  }
  static std::string UnreachableSite() {
    return "http://127.0.0.1:" + std::to_string(FreeLoopbackPort());
  }
  DownloadPorts Ports() {
    return {.state = state,
            .settings = settings,
            .dialogs = dialogs,
            .shell = shell,
            .association = association,
            .work_folder = run.ansi()};
  }
  std::filesystem::path Cache() const { return run.native() / "tmp"; }

  TempFolder run;
  Settings settings{run.ansi() + "\\" + Ansi("配置.ini")};
  ScriptedDialogs dialogs;
  RecordingShell shell;
  RecordingAssociation association;
  DownloaderState state;
};

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Waits until `done` holds, looking again every few milliseconds; false when a minute went by
// first (a download that has gone wrong).
inline bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace hangar::testing
