/*
 * Stores the game path exactly as typed and reports the outcome, naming the settings file when it
 * could not be written.
 */
#include "manager/settings/game_path_saver.h"

#include "config/setting_keys.h"
#include "platform/code_page.h"

namespace hangar {

void SaveGamePath(Settings& settings, Dialogs& dialogs, std::string_view typed) {
  if (settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, typed)) {
    dialogs.ShowMessage(Ansi("保存正常！"));
  } else {
    dialogs.ShowMessage(Ansi("保存失败：无法写入配置文件 ") + settings.FilePath());
  }
}

}  // namespace hangar
