// What hangar's pages talk to outside themselves. main.cpp wires the real ones; the window tests
// put in a temporary settings file, a scripted dialogs port, a recording shell and fakes of the
// memory figures, the processes and the file association.
#pragma once

#include <functional>
#include <string>

#include "common/dialogs.h"
#include "common/file_association.h"
#include "common/memory_status.h"
#include "common/processes.h"
#include "common/shell.h"
#include "config/settings.h"
#include "downloader/downloader_state.h"

namespace hangar {

struct ManagerPorts {
  Settings& settings;
  Dialogs& dialogs;
  Shell& shell;
  // The game's desktop shortcut's working folder, proposed by the game directory discovery.
  std::function<std::string()> shortcut_folder;
  // The programs' folder, where the installer lies; RunDirectory() in the program.
  std::string run_directory;
  // Where the download cache "tmp" and the optimiser tool go (FilePlaces::work_folder).
  std::string work_folder;
  // The downloader's values and its download component, which outlive the window.
  DownloaderState& downloader;
  // The memory monitor's figures, and the processes among which the optimiser tool is ended.
  MemoryStatus& memory;
  Processes& processes;
  // The association of the package suffixes with the installer (page 4).
  FileAssociation& association;
  // Gives every window from now on its look: the first step of start-up. None in most tests.
  std::function<void()> attach_skin = {};
};

}  // namespace hangar
