/*
 * Turns the stored folder and version into a GameLayout, stopping at the first problem so that the
 * user sees one message at most.
 */
#include "manager/stored_game_layout.h"

#include <string>

#include "config/setting_keys.h"
#include "platform/code_page.h"

namespace hangar {

std::optional<GameLayout> ReadStoredGameLayout(const Settings& settings, Dialogs& dialogs) {
  const std::string directory = settings.ReadSetting(keys::kSectionSettings, keys::kGamePath);
  if (directory.empty()) {
    dialogs.ShowMessage(Ansi("未设置游戏路径？ 或者游戏路径错误！"));
    return std::nullopt;
  }
  // A version that names no plain folder is as good as none.
  const std::string version = settings.ReadSetting(keys::kSectionSettings, keys::kGameVersion);
  std::optional<GameLayout> layout = GameLayout::Of(directory, version);
  // An empty version is refused here whatever GameLayout::Of made of it; the layout is returned
  // only when both tests pass.
  if (version.empty() || !layout) {
    dialogs.ShowMessage(Ansi("获取游戏版本失败！"));
    return std::nullopt;
  }
  return layout;
}

}  // namespace hangar
