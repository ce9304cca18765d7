#include "ui/wait_with_events.h"

#include <QEventLoop>
#include <QTimer>

namespace hangar {

void WaitWithEvents(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace hangar
