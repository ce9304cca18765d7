// hangar's own look: a dark theme of steel greys and olive greens. modsetup keeps the system's.
#pragma once

#include <QApplication>

namespace hangar {

// Sets the Fusion style, a dark palette and the style sheet ":/hangar.qss". Called before the
// first window is made, so that every window is polished with it; whatever the sheet does not
// name (the file dialog's parts, a control added later) is still dark through the palette.
void ApplyHangarLook(QApplication& app);

}  // namespace hangar
