#include "manager/services/text_fetch_with_events.h"

#include <QEventLoop>
#include <thread>

#include "net/http_text.h"

namespace hangar {

std::string FetchTextWithEvents(std::string_view url) {
  std::string text;
  QEventLoop loop;
  std::thread worker([&text, &loop, address = std::string(url)] {
    text = FetchText(address);
    // Queued: it ends the loop also when the loop has not begun yet.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  return text;
}

}  // namespace hangar
