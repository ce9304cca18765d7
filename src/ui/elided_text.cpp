#include "ui/elided_text.h"

#include <QFontMetrics>

namespace hangar {

void SetElidedText(QLabel* label, const QString& text) {
  const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
  label->setText(shown);
  label->setToolTip(shown == text ? QString() : text);
}

}  // namespace hangar
