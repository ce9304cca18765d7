// Pictures of the windows for the documentation, which the window tests save when the environment
// asks for them. Header only: the support library itself is free of Qt.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QWidget>

#include "ui/wait_with_events.h"

namespace hangar::testing {

// Saves `widget`'s picture as PNG at `file`, after `settle_ms` of events in which it draws what it
// still owes. True when saved, and when `file` is empty: no picture was asked for.
inline bool SaveScreenshot(QWidget& widget, const QString& file, int settle_ms = 0) {
  if (file.isEmpty()) return true;
  QDir().mkpath(QFileInfo(file).absolutePath());
  if (settle_ms > 0) WaitWithEvents(settle_ms);
  return widget.grab().save(file, "PNG");
}

// The picture `name` in the folder that HANGAR_DOC_SCREENSHOTS names; empty when it is not set.
inline QString DocScreenshot(const char* name) {
  const QString folder = qEnvironmentVariable("HANGAR_DOC_SCREENSHOTS");
  return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(name));
}

}  // namespace hangar::testing
