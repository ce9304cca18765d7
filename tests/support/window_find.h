// Finding a window's control by its objectName, and the modal box that comes up, in window
// tests. Header only: the support library itself is free of Qt.
#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace hangar::testing {

// The control; a test that names a control the window lacks stops there.
template <typename T>
T* Find(const QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromUtf8(name));
  if (widget == nullptr) qFatal("no control %s", name);
  return widget;
}

// Once a modal window is up: hands it to `act`, which must end it.
inline void WhenModalUp(const std::function<void(QWidget*)>& act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      act(box);
    } else {
      WhenModalUp(act);
    }
  });
}

// True when the window's frame shows no title: the title the platform gets is blank but not
// empty, as the platform shows the program's name for an empty one.
inline bool ShowsNoTitle(QWidget& window) {
  window.winId();
  const QString title = window.windowHandle()->title();
  return !title.isEmpty() && title.trimmed().isEmpty();
}

}  // namespace hangar::testing
