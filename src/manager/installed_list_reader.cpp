#include "manager/installed_list_reader.h"

#include <string>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/setting_keys.h"

namespace hangar {

std::optional<std::vector<PluginRecord>> ReadInstalledList(const Settings& settings,
                                                           Dialogs& dialogs) {
  const std::string game_directory = settings.ReadSetting(keys::kSectionSettings, keys::kGamePath);
  if (game_directory.empty()) {
    dialogs.ShowMessage(Ansi("未设置游戏路径？ 或者游戏路径错误！"));
    return std::nullopt;
  }
  const std::string game_version = settings.ReadSetting(keys::kSectionSettings, keys::kGameVersion);
  if (game_version.empty()) {
    dialogs.ShowMessage(Ansi("获取游戏版本失败！"));
    return std::nullopt;
  }
  const std::string register_path = RegisterPath(game_directory, game_version);
  if (!PathExists(register_path)) return std::nullopt;
  return ReadRegisterRecords(register_path);
}

}  // namespace hangar
