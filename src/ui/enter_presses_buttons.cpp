#include "ui/enter_presses_buttons.h"

#include <QKeyEvent>
#include <QPushButton>

namespace hangar {

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  auto* button = qobject_cast<QPushButton*>(watched);
  if (button == nullptr || !button->isEnabled() || !button->hasFocus()) return false;
  button->click();
  return true;
}

}  // namespace hangar
