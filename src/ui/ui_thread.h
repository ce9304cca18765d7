// Hands work from a worker thread to the UI thread.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <functional>
#include <utility>

namespace hangar {

// Runs `work` on the thread of `context` (the UI thread for a widget), in posting order. When
// `context` is gone by then, the work is dropped.
template <typename Work>
void PostToUi(QObject* context, Work&& work) {
  QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::QueuedConnection);
}

// Runs `work` on the thread of `context` and waits for it: how a worker asks the user a
// question. Runs it at once when already on that thread. On a thread of a BackgroundWork whose
// owner is going, the wait ends and the work is dropped unless it has begun: false then.
bool RunOnUiAndWait(QObject* context, const std::function<void()>& work);

}  // namespace hangar
