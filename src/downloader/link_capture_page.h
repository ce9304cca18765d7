// A silent web page whose new-window and navigation requests can be taken over. The page's
// status text is the address of the link under the pointer, as the page last reported it; each
// capture is asked with that text at the moment of the request.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/silent_web_page.h"

namespace hangar {

class LinkCapturePage : public SilentWebPage {
  Q_OBJECT

 public:
  // Gets the status text (ANSI); true takes the request over, which cancels the browser's own
  // action. False lets the browser go on: a new window then opens as a separate browser window.
  using Capture = std::function<bool(std::string_view status_text)>;

  explicit LinkCapturePage(QObject* parent = nullptr);
  LinkCapturePage(QWebEngineProfile* profile, QObject* parent);

  void CaptureNewWindows(Capture capture) { new_window_capture_ = std::move(capture); }
  void CaptureNavigations(Capture capture) { navigation_capture_ = std::move(capture); }

  // The address of the link last under the pointer, percent-encoded; empty when none is.
  std::string StatusText() const;

 protected:
  QWebEnginePage* createWindow(WebWindowType type) override;
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

 private:
  void TrackHoveredLinks();

  QString status_text_;
  Capture new_window_capture_;
  Capture navigation_capture_;
};

}  // namespace hangar
