// LaunchGame: starts the game's launcher from the stored game directory, finding the directory
// first when none is stored.
#pragma once

#include <functional>
#include <string>

#include "common/dialogs.h"
#include "common/settings.h"
#include "common/shell.h"

namespace hangar {

class GameLauncher {
 public:
  // `shortcut_folder` gives the desktop shortcut's working folder for the discovery;
  // `minimise` minimises the main window once the launcher has been opened.
  GameLauncher(Settings& settings, Dialogs& dialogs, Shell& shell,
               std::function<std::string()> shortcut_folder, std::function<void()> minimise);

  void LaunchGame();

 private:
  Settings& settings_;
  Dialogs& dialogs_;
  Shell& shell_;
  std::function<std::string()> shortcut_folder_;
  std::function<void()> minimise_;
};

}  // namespace hangar
