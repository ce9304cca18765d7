#include "manager/services/game_launcher.h"

#include <utility>

#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "plugins/game_directory.h"

namespace hangar {

GameLauncher::GameLauncher(Settings& settings, Dialogs& dialogs, Shell& shell,
                           std::function<std::string()> shortcut_folder,
                           std::function<void()> minimise, std::function<void()> launched)
    : settings_(settings),
      dialogs_(dialogs),
      shell_(shell),
      shortcut_folder_(std::move(shortcut_folder)),
      minimise_(std::move(minimise)),
      launched_(std::move(launched)) {}

void GameLauncher::LaunchGame() {
  const std::string game_directory = settings_.ReadSetting(keys::kSectionSettings, keys::kGamePath);
  if (game_directory.empty()) {
    FindGameDirectoryForLaunch(settings_, dialogs_, shortcut_folder_(), [this] { LaunchGame(); });
    return;
  }
  // Joined as stored: a directory typed with a trailing "\" still reaches its launcher.
  const std::string launcher = game_directory + "\\wotlauncher.exe";
  // A folder without the launcher would minimise the window and start nothing.
  if (!PathExists(launcher)) {
    dialogs_.ShowMessage(Ansi("未找到游戏启动程序：") + ShownPath(launcher));
    return;
  }
  shell_.Open(launcher);
  minimise_();
  launched_();
}

}  // namespace hangar
