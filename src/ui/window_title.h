// The title a window shows in its frame and the taskbar.
#pragma once

#include <QString>
#include <QWidget>

namespace hangar {

// Sets `title`. An empty one stays empty on screen: the platform would put the program's name
// (or the application's display name, which the programs do not set) in its place, so the
// window gets a blank that shows as nothing.
void SetWindowTitleShown(QWidget& window, const QString& title);

}  // namespace hangar
