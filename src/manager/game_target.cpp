#include "manager/game_target.h"

#include "common/ansi_text.h"
#include "common/setting_keys.h"

namespace hangar {

std::optional<GameTarget> ReadGameTarget(const Settings& settings, Dialogs& dialogs) {
  GameTarget target;
  target.directory = settings.ReadSetting(keys::kSectionSettings, keys::kGamePath);
  if (target.directory.empty()) {
    dialogs.ShowMessage(Ansi("未设置游戏路径？ 或者游戏路径错误！"));
    return std::nullopt;
  }
  target.version = settings.ReadSetting(keys::kSectionSettings, keys::kGameVersion);
  if (target.version.empty()) {
    dialogs.ShowMessage(Ansi("获取游戏版本失败！"));
    return std::nullopt;
  }
  return target;
}

}  // namespace hangar
