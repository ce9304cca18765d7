// What the downloader's windows and logic talk to outside themselves. The manager hands in its
// own ports; tests put in a temporary settings file, a scripted dialogs port, a recording shell
// and a recording association.
#pragma once

#include <string>

#include "common/dialogs.h"
#include "common/file_association.h"
#include "common/shell.h"
#include "config/settings.h"
#include "downloader/downloader_state.h"

namespace hangar {

struct DownloadPorts {
  DownloaderState& state;
  const Settings& settings;
  Dialogs& dialogs;
  Shell& shell;
  // Whether a package's suffix opens in a program, before the files window hands it to the shell.
  const FileAssociation& association;
  // The folder that holds the download cache "tmp", ANSI (FilePlaces::work_folder).
  std::string work_folder;
};

}  // namespace hangar
