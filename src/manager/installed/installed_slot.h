#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "plugins/plugin_register.h"

namespace hangar {

// Slot k (1 to 5) of the installed plug-ins page: `外形框_显示`k with its picture, name, author,
// version, ID, the summary that stays empty and the uninstall button, and a red mark
// (`标签_损坏`k) when files of the plug-in are missing or changed, which tells which in its
// tooltip. Beside the uninstall button, `按钮_停用`k switches an installed plug-in off and
// `按钮_启用`k a switched-off one on; a switched-off plug-in is shown greyed, "（已停用）" after
// its name.
class InstalledSlot : public QFrame {
  Q_OBJECT

 public:
  InstalledSlot(int k, QWidget* parent);

  // Fills the slot from one entry; the picture is read from the entry's image path.
  void ShowEntry(const PluginRecord& entry);
  // Only the mark of the damaged files (DamageLines, ANSI; "" for none).
  void ShowDamage(const std::string& damage);

 signals:
  void UninstallClicked();
  void SwitchOffClicked();
  void SwitchOnClicked();

 private:
  QLabel* AddLabel(const QString& name, const QString& text, QRect place);
  QPushButton* AddButton(const QString& name, const QString& text, QRect place);
  // Greys the picture and the texts of a switched-off plug-in; the buttons stay usable.
  void ShowSwitchedOff(bool off);

  QLabel* picture_;
  QLabel* name_;
  QLabel* author_;
  QLabel* version_;
  QLabel* id_;
  QLabel* damage_mark_;
  QPushButton* switch_off_;
  QPushButton* switch_on_;
};

}  // namespace hangar
