#include "ui/exit_when_shown.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace hangar {

ExitWhenShown::ExitWhenShown(QWidget& window, std::function<bool()> shown)
    : QObject(&window), window_(window), shown_(std::move(shown)) {}

void ExitWhenShown::WatchIfAsked(QWidget& window, std::function<bool()> shown) {
  if (qEnvironmentVariableIsEmpty("HANGAR_EXIT_WHEN_SHOWN")) return;
  qApp->installEventFilter(new ExitWhenShown(window, std::move(shown)));
}

bool ExitWhenShown::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() != QEvent::Paint || !shown_()) return false;
  qApp->removeEventFilter(this);
  std::fputs("shown\n", stdout);
  std::fflush(stdout);
  QTimer::singleShot(0, &window_, &QWidget::close);
  return false;
}

}  // namespace hangar
