// Hands work from a worker thread to the UI thread.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <utility>

namespace hangar {

// Runs `work` on the thread of `context` (the UI thread for a widget), in posting order. When
// `context` is gone by then, the work is dropped.
template <typename Work>
void PostToUi(QObject* context, Work&& work) {
  QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::QueuedConnection);
}

// Runs `work` on the thread of `context` and waits for it: how a worker asks the user a
// question. Runs it at once when already on that thread.
template <typename Work>
void RunOnUiAndWait(QObject* context, Work&& work) {
  if (QThread::currentThread() == context->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::BlockingQueuedConnection);
}

}  // namespace hangar
