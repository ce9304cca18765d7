// For timing a program's start from outside (bench/bench_start.cpp), where no screen can be
// watched: with the environment variable HANGAR_EXIT_WHEN_SHOWN set, the program says "shown" on
// its standard output at the first paint after its window shows what the player waits for, and
// closes that window, which ends it the ordinary way. Without the variable nothing changes.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace hangar {

class ExitWhenShown : public QObject {
  Q_OBJECT

 public:
  // Watches `window` when the variable is set; `shown` tells whether it shows what is waited for.
  static void WatchIfAsked(QWidget& window, std::function<bool()> shown);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ExitWhenShown(QWidget& window, std::function<bool()> shown);

  QWidget& window_;
  std::function<bool()> shown_;
};

}  // namespace hangar
