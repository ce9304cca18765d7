#pragma once

#include <QWebEngineProfile>
#include <QWebEngineView>

namespace hangar {

// A top-level browser window of its own, for a link that a page opens in a new window and that
// the manager does not take over. It goes when it is closed.
class SeparateBrowserWindow : public QWebEngineView {
  Q_OBJECT

 public:
  // Shows a new empty window whose page belongs to `profile`; the caller loads it.
  static SeparateBrowserWindow* Open(QWebEngineProfile* profile);
  // Closes every such window: they go with the main window, which ends the program.
  static void CloseAll();

 private:
  explicit SeparateBrowserWindow(QWebEngineProfile* profile);
};

}  // namespace hangar
