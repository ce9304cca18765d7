// What both programs set up on their application object before the first window.
#pragma once

#include <QApplication>

namespace hangar {

// The pictures compiled into the UI library, the window icon, Qt's own Chinese texts (the
// buttons of message and input boxes say 确定, 取消, 是, 否 whatever the system's language) and
// Enter on a focused button pressing it, as on Windows.
void SetUpApplication(QApplication& app);

}  // namespace hangar
