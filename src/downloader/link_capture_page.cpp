#include "downloader/link_capture_page.h"

#include <QUrl>

#include "downloader/separate_browser_window.h"

namespace hangar {

LinkCapturePage::LinkCapturePage(QObject* parent) : SilentWebPage(parent) { TrackHoveredLinks(); }

LinkCapturePage::LinkCapturePage(QWebEngineProfile* profile, QObject* parent)
    : SilentWebPage(profile, parent) {
  TrackHoveredLinks();
}

std::string LinkCapturePage::StatusText() const {
  // The page reports a link with its non-ASCII characters decoded; the address goes to an HTTP
  // client and to the shell, which want it encoded.
  return QUrl(status_text_).toEncoded().toStdString();
}

QWebEnginePage* LinkCapturePage::createWindow(WebWindowType) {
  if (new_window_capture_ && new_window_capture_(StatusText())) return nullptr;
  return SeparateBrowserWindow::Open(profile())->page();
}

bool LinkCapturePage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                              bool is_main_frame) {
  if (navigation_capture_ && navigation_capture_(StatusText())) return false;
  return SilentWebPage::acceptNavigationRequest(url, type, is_main_frame);
}

void LinkCapturePage::TrackHoveredLinks() {
  connect(this, &QWebEnginePage::linkHovered, this,
          [this](const QString& address) { status_text_ = address; });
}

}  // namespace hangar
