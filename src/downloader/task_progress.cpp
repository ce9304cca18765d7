#include "downloader/task_progress.h"

#include "platform/code_page.h"

namespace hangar {

int TaskProgress::OnDownloadNotification(int type, std::int64_t detail, std::int64_t value,
                                         std::int64_t second_value, const TaskStatus& task) {
  switch (type) {
    case kNoticeSizeKnown:
      package_size_.store(value, std::memory_order_relaxed);
      break;
    case kNoticeRetrying:
      retry_done_length_.store(second_value, std::memory_order_relaxed);
      retry_attempt_.store(value, std::memory_order_release);
      break;
    case kNoticeTaskEnded:
      if (result_.load(std::memory_order_relaxed) != kRunning) break;
      if (detail == static_cast<int>(TaskResult::kFailed)) {
        failure_ = task.failure;
      }
      result_.store(static_cast<int>(detail), std::memory_order_release);
      break;
    default:
      break;
  }
  return 0;
}

std::optional<TaskResult> TaskProgress::Ended() const {
  const int result = result_.load(std::memory_order_acquire);
  if (result == kRunning) return std::nullopt;
  return static_cast<TaskResult>(result);
}

DownloadFailure TaskProgress::Failure() const {
  if (Ended() != TaskResult::kFailed) return {};
  return failure_;
}

}  // namespace hangar
