#pragma once

#include <QLabel>
#include <QString>

namespace hangar {

// Shows `text` in one line of the label: a text too wide for it ends in "…", and the whole text
// is its tooltip. A `suffix` follows the text whole: only the text gives way to it.
void SetElidedText(QLabel* label, const QString& text, const QString& suffix = {});

}  // namespace hangar
