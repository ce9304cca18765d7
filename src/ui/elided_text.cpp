#include "ui/elided_text.h"

#include <QFontMetrics>

namespace hangar {

void SetElidedText(QLabel* label, const QString& text, const QString& suffix) {
  const QFontMetrics metrics = label->fontMetrics();
  const QString shown =
      metrics.elidedText(text, Qt::ElideRight, label->width() - metrics.horizontalAdvance(suffix));
  label->setText(shown + suffix);
  label->setToolTip(shown == text ? QString() : text);
}

}  // namespace hangar
