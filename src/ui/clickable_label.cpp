#include "ui/clickable_label.h"

namespace hangar {

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit Pressed();
  QLabel::mousePressEvent(event);
}

}  // namespace hangar
