#include "downloader/separate_browser_window.h"

#include <QApplication>

#include "downloader/link_capture_page.h"

namespace hangar {

namespace {

constexpr QSize kWindowSize(1024, 720);

}  // namespace

SeparateBrowserWindow* SeparateBrowserWindow::Open(QWebEngineProfile* profile) {
  auto* window = new SeparateBrowserWindow(profile);
  window->show();
  return window;
}

void SeparateBrowserWindow::CloseAll() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<SeparateBrowserWindow*>(widget)) window->close();
  }
}

SeparateBrowserWindow::SeparateBrowserWindow(QWebEngineProfile* profile) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(kWindowSize);
  // Its own new windows open as further windows like this one.
  setPage(new LinkCapturePage(profile, this));
  connect(this, &QWebEngineView::titleChanged, this, &QWidget::setWindowTitle);
}

}  // namespace hangar
