// Page 4 ("设置"): the game path box and "保存配置".
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <string_view>

#include "common/dialogs.h"
#include "common/settings.h"

namespace hangar {

class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  SettingsPage(Settings& settings, Dialogs& dialogs, QWidget* parent = nullptr);

  // Puts the stored game directory (ANSI) into `编辑框_游戏路径`.
  void SetGamePath(std::string_view game_directory);

 private:
  QLineEdit* game_path_;
};

}  // namespace hangar
