#include "manager/game_path_saver.h"

#include "common/ansi_text.h"
#include "common/setting_keys.h"

namespace hangar {

void SaveGamePath(Settings& settings, Dialogs& dialogs, std::string_view typed) {
  if (settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, typed)) {
    dialogs.ShowMessage(Ansi("保存正常！"));
  } else {
    dialogs.ShowMessage(Ansi("保存失败：无法写入配置文件 ") + settings.FilePath());
  }
}

}  // namespace hangar
