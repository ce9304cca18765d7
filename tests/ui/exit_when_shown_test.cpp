// The hook by which bench_start times a program's start from outside.
#include "ui/exit_when_shown.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

namespace hangar {

class ExitWhenShownTest : public QObject {
  Q_OBJECT

 private slots:
  void NothingHappensWithoutTheVariable() {
    qunsetenv("HANGAR_EXIT_WHEN_SHOWN");
    QWidget window;
    ExitWhenShown::WatchIfAsked(window, [] { return true; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    QTest::qWait(50);
    QVERIFY(window.isVisible());
  }

  // The window closes at the first paint after it shows what is waited for, and not before.
  void ClosesTheWindowOnceItShowsWhatIsWaitedFor() {
    qputenv("HANGAR_EXIT_WHEN_SHOWN", "1");
    QWidget window;
    bool ready = false;
    ExitWhenShown::WatchIfAsked(window, [&] { return window.isVisible() && ready; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    QTest::qWait(50);
    QVERIFY(window.isVisible());
    ready = true;
    window.update();
    QTRY_VERIFY(!window.isVisible());
  }
};

}  // namespace hangar

QTEST_MAIN(hangar::ExitWhenShownTest)
#include "exit_when_shown_test.moc"
