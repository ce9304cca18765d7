// LaunchGame: starts the game's launcher from the stored game directory, finding the directory
// first when none is stored.
#pragma once

#include <functional>
#include <string>

#include "common/dialogs.h"
#include "common/shell.h"
#include "config/settings.h"

namespace hangar {

class GameLauncher {
 public:
  // `shortcut_folder` gives the desktop shortcut's working folder for the discovery;
  // `minimise` minimises the main window once the launcher has been opened, and `launched`
  // starts what starts with the game (the memory optimiser) after that.
  GameLauncher(Settings& settings, Dialogs& dialogs, Shell& shell,
               std::function<std::string()> shortcut_folder, std::function<void()> minimise,
               std::function<void()> launched);

  void LaunchGame();

 private:
  Settings& settings_;
  Dialogs& dialogs_;
  Shell& shell_;
  std::function<std::string()> shortcut_folder_;
  std::function<void()> minimise_;
  std::function<void()> launched_;
};

}  // namespace hangar
