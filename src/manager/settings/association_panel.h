// The association controls of page 4 ("设置"): the program box with "浏览", the suffix box with
// "恢复此后缀关联", and "修复关联". The rules are AssociationRepair's.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <string_view>

#include "manager/settings/association_repair.h"

namespace hangar {

class AssociationPanel : public QWidget {
  Q_OBJECT

 public:
  AssociationPanel(Settings& settings, Dialogs& dialogs, FileAssociation& association,
                   QWidget* parent = nullptr);

  // Puts run_directory + "\" + the installer's file name into `编辑框_路径`.
  void ShowInstallerProgram(std::string_view run_directory);
  // The first start's repair with the boxes' texts (AssociationRepair::RepairOnFirstStart).
  void RepairOnFirstStart();

 private:
  void AddProgramRow();
  void AddSuffixRow();
  void AddRepairButton();

  AssociationRepair repair_;
  QLineEdit* program_;
  QLineEdit* suffix_;
};

}  // namespace hangar
