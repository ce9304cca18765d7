// What hangar's pages talk to outside themselves. main.cpp wires the real ones; the window tests
// put in a temporary settings file, a scripted dialogs port and a recording shell.
#pragma once

#include <functional>
#include <string>

#include "common/dialogs.h"
#include "common/settings.h"
#include "common/shell.h"
#include "downloader/downloader_state.h"

namespace hangar {

struct ManagerPorts {
  Settings& settings;
  Dialogs& dialogs;
  Shell& shell;
  // The game's desktop shortcut's working folder, proposed by the game directory discovery.
  std::function<std::string()> shortcut_folder;
  // The folder that holds the download cache "tmp"; RunDirectory() in the program.
  std::string run_directory;
  // The downloader's values and its download component, which outlive the window.
  DownloaderState& downloader;
};

}  // namespace hangar
