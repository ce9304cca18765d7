#include "manager/game_launcher.h"

#include <utility>

#include "common/game_directory.h"
#include "common/setting_keys.h"

namespace hangar {

GameLauncher::GameLauncher(Settings& settings, Dialogs& dialogs, Shell& shell,
                           std::function<std::string()> shortcut_folder,
                           std::function<void()> minimise)
    : settings_(settings),
      dialogs_(dialogs),
      shell_(shell),
      shortcut_folder_(std::move(shortcut_folder)),
      minimise_(std::move(minimise)) {}

void GameLauncher::LaunchGame() {
  const std::string game_directory = settings_.ReadSetting(keys::kSectionSettings, keys::kGamePath);
  if (game_directory.empty()) {
    FindGameDirectoryForLaunch(settings_, dialogs_, shortcut_folder_(), [this] { LaunchGame(); });
    return;
  }
  // Joined as stored: a directory typed with a trailing "\" still reaches its launcher.
  shell_.Open(game_directory + "\\wotlauncher.exe");
  minimise_();
}

}  // namespace hangar
