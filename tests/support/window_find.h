// Finding a window's control by its objectName in window tests. Header only: the support library
// itself is free of Qt.
#pragma once

#include <QString>
#include <QWidget>

namespace hangar::testing {

// The control; a test that names a control the window lacks stops there.
template <typename T>
T* Find(const QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromUtf8(name));
  if (widget == nullptr) qFatal("no control %s", name);
  return widget;
}

}  // namespace hangar::testing
