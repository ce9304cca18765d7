#pragma once

#include <QWebEnginePage>

namespace hangar {

// A web page that never raises a box of its own: the sites' script errors, alerts and questions
// stay inside the page, so a broken site cannot interrupt the manager.
class SilentWebPage : public QWebEnginePage {
  Q_OBJECT

 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;
  void javaScriptAlert(const QUrl& origin, const QString& message) override;
  bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
  bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& default_value,
                        QString* result) override;
};

}  // namespace hangar
