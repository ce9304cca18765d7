/*
 * Walks the main window through its pages unattended and saves pictures of the splash, an open
 * announcement and each page. Timers do what must happen while the tour itself is blocked in a
 * call: one closes modal boxes, another grabs the splash during Start(). Waits run the event loop
 * and are bounded, so a page that stays slow is pictured as it is.
 */
#include "manager/screenshot_tour.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QWebEngineView>

#include "ui/splash_window.h"
#include "ui/wait_with_events.h"

namespace hangar {

namespace {

constexpr int kLoadTimeoutMs = 4000;
constexpr int kBuildTimeoutMs = 5000;
// Time for the last frame of a page to reach the screen after it was selected.
constexpr int kPaintMs = 500;

void WaitForLoad(QWebEngineView* view) {
  // A view that has already finished would not emit loadFinished again, and the loop would run for
  // the whole timeout.
  if (!view->page()->isLoading()) return;
  QEventLoop loop;
  QObject::connect(view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
  QTimer::singleShot(kLoadTimeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
}

void WaitForBuilds(const InstalledPage& page) {
  // Polls in steps of 50 ms, so at most 100 rounds for the 5000 ms limit.
  for (int waited = 0; page.RunningBuilds() > 0 && waited < kBuildTimeoutMs; waited += 50) {
    WaitWithEvents(50);
  }
}

void CloseModalBox() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    QTextStream(stderr) << "closed box: " << box->text() << Qt::endl;
  }
  modal->close();
}

// The start-up keeps the splash up for a second; halfway through, it has been painted.
void SaveSplashWhileShown(const QString& folder) {
  // Only scheduled here: it fires inside Start(), once that call processes events.
  QTimer::singleShot(kPaintMs, [folder] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (qobject_cast<SplashWindow*>(window) != nullptr && window->isVisible()) {
        window->grab().save(QDir(folder).filePath(QStringLiteral("splash.png")));
      }
    }
  });
}

}  // namespace

int RunScreenshotTour(MainWindow& window, const QString& folder) {
  // Has to run before Start(): a modal box blocks its caller in a nested event loop, where this
  // timer still fires.
  QTimer box_closer;
  QObject::connect(&box_closer, &QTimer::timeout, &CloseModalBox);
  box_closer.start(200);
  QDir().mkpath(folder);
  SaveSplashWhileShown(folder);
  window.Start();

  // Null when no announcement is open.
  if (NoticeWindow* notice = window.Notice()) {
    WaitWithEvents(kPaintMs);
    notice->grab().save(QDir(folder).filePath(QStringLiteral("notice.png")));
  }
  QTabWidget* pages = window.PageControl();
  for (int index = 0; index < pages->count(); ++index) {
    if (pages->widget(index) == window.Installed()) {
      window.findChild<QPushButton*>(QStringLiteral("按钮_管理"))->click();
      WaitForBuilds(*window.Installed());
    } else {
      pages->setCurrentIndex(index);
    }
    if (auto* view = pages->widget(index)->findChild<QWebEngineView*>()) WaitForLoad(view);
    WaitWithEvents(kPaintMs);
    const QString name = QString::number(index) + "-" + pages->tabText(index) + ".png";
    window.grab().save(QDir(folder).filePath(name));
  }
  QTextStream(stdout) << QDir(folder).absolutePath() << Qt::endl;
  return 0;
}

}  // namespace hangar
