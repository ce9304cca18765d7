// What the download component has reported about one task. The component writes it on its own
// thread through OnDownloadNotification; the progress poll reads it on the UI thread. Every start
// makes a new one, so that a late notification of an earlier task never reaches the figures of
// the current one.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "net/download_failure.h"
#include "net/task_param.h"

namespace hangar {

class TaskProgress {
 public:
  // The notification handler of the task; the answer is 0 for every notification.
  int OnDownloadNotification(int type, std::int64_t detail, std::int64_t value,
                             std::int64_t second_value, const TaskStatus& task);

  // The total size in bytes; 0 until the component knows it.
  std::int64_t PackageSize() const { return package_size_.load(std::memory_order_relaxed); }
  // How the task ended; nothing while it runs.
  std::optional<TaskResult> Ended() const;
  // Why it failed; kNone unless Ended() says kFailed.
  DownloadFailure Failure() const;
  // The attempt of the connection that last began to wait for a retry (0: none yet), and the
  // bytes received when it did.
  std::int64_t RetryAttempt() const { return retry_attempt_.load(std::memory_order_acquire); }
  std::int64_t DoneLengthAtRetry() const {
    return retry_done_length_.load(std::memory_order_relaxed);
  }

 private:
  static constexpr int kRunning = -1;

  std::atomic<std::int64_t> package_size_ = 0;
  std::atomic<std::int64_t> retry_attempt_ = 0;
  std::atomic<std::int64_t> retry_done_length_ = 0;
  // Written once, before `result_` publishes it.
  DownloadFailure failure_;
  std::atomic<int> result_ = kRunning;
};

}  // namespace hangar
