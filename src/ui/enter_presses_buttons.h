#pragma once

#include <QObject>

namespace hangar {

// Installed on the application: Enter or Return on a focused, enabled push button presses it,
// in every window, as Windows does. Qt does this only in dialogs.
class EnterPressesButtons : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hangar
