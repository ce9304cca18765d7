#include "ui/window_title.h"

namespace hangar {

void SetWindowTitleShown(QWidget& window, const QString& title) {
  window.setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
}

}  // namespace hangar
