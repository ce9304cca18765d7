// Page 4 ("设置"): the game path box with "保存配置", and the file association's controls.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <string_view>

#include "common/dialogs.h"
#include "common/file_association.h"
#include "config/settings.h"
#include "manager/settings/association_panel.h"

namespace hangar {

class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  SettingsPage(Settings& settings, Dialogs& dialogs, FileAssociation& association,
               QWidget* parent = nullptr);

  // Puts the stored game directory (ANSI) into `编辑框_游戏路径`.
  void SetGamePath(std::string_view game_directory);
  // Start-up: run_directory + "\" + the installer's file name into the association's program box
  // `编辑框_路径`.
  void ShowInstallerProgram(std::string_view run_directory);
  // Start-up, unless "设置"/"首次运行" is "真": the association repair with the boxes' texts, the
  // suffix of the companion box's downloads along with it, then "首次运行" = "真".
  void RepairAssociationOnFirstStart();

 private:
  QLineEdit* game_path_;
  AssociationPanel* association_;
};

}  // namespace hangar
