#include "ui/ui_thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>

#include "ui/background_work.h"

namespace hangar {

namespace {

// What the worker and the UI thread both see of one piece of work.
struct UiWait {
  std::mutex mutex;
  std::condition_variable_any changed;
  bool begun = false;
  bool done = false;
  bool dropped = false;
};

}  // namespace

bool RunOnUiAndWait(QObject* context, const std::function<void()>& work) {
  if (QThread::currentThread() == context->thread()) {
    work();
    return true;
  }
  const std::stop_token stop = BackgroundWork::CurrentStopToken();
  if (!stop.stop_possible()) {
    QMetaObject::invokeMethod(context, work, Qt::BlockingQueuedConnection);
    return true;
  }
  // The UI thread may be waiting for this worker to end: the worker cannot block on it then.
  const auto wait = std::make_shared<UiWait>();
  PostToUi(context, [wait, &work] {
    {
      const std::lock_guard lock(wait->mutex);
      if (wait->dropped) return;
      wait->begun = true;
    }
    work();
    const std::lock_guard lock(wait->mutex);
    wait->done = true;
    wait->changed.notify_all();
  });
  std::unique_lock lock(wait->mutex);
  if (wait->changed.wait(lock, stop, [&] { return wait->done; })) return true;
  // Work that has begun refers to the worker's own variables: it must end first.
  if (wait->begun) {
    wait->changed.wait(lock, [&] { return wait->done; });
    return true;
  }
  wait->dropped = true;
  return false;
}

}  // namespace hangar
