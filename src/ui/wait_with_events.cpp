#include "ui/wait_with_events.h"

#include <QEventLoop>
#include <QTimer>

namespace hangar {

namespace {

void Wait(int milliseconds, QEventLoop::ProcessEventsFlags flags) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec(flags);
}

}  // namespace

void WaitWithEvents(int milliseconds) { Wait(milliseconds, QEventLoop::AllEvents); }

LockWait RegisterWaitOnUiThread() {
  return {.pause = [](std::chrono::milliseconds pause) {
    Wait(static_cast<int>(pause.count()), QEventLoop::ExcludeUserInputEvents);
  }};
}

}  // namespace hangar
