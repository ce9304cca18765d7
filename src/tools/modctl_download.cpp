/*
 * Downloads to a side file while drawing progress, then renames the result onto the target. Two
 * threads meet in DownloadWatch: the component's thread records the size, retries and end through
 * OnNotification, and the command's thread waits in DownloadToFile. The watch's mutex guards the
 * fields on both sides. The wait times out at the reporter's interval, and those timeouts draw the
 * line, while the end notice breaks the loop.
 */
#include "tools/modctl_download.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "net/download.h"
#include "net/download_failure.h"
#include "net/download_speed.h"
#include "net/http_response.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
#include "platform/terminal.h"
#include "tools/download_progress.h"

namespace hangar {

namespace {

using Clock = std::chrono::steady_clock;

// How often the line is drawn again: in place on a terminal, as a new line in a log.
constexpr auto kTerminalRefresh = std::chrono::milliseconds(200);
constexpr auto kLogRefresh = std::chrono::seconds(5);
constexpr auto kSpeedWindow = std::chrono::seconds(2);

// What the component's notifications said, handed from its thread to the command's.
struct DownloadWatch {
  std::mutex mutex;
  std::condition_variable changed;
  std::int64_t size = kUnknownSize;
  bool ended = false;
  TaskResult result = TaskResult::kFailed;
  DownloadFailure failure;
  int retry_attempt = 0;
  DownloadFailure retry_failure;

  int OnNotification(int type, std::int64_t detail, std::int64_t value, const TaskStatus& task) {
    // Held for the whole notice, so `ended`, `result` and `failure` change together and the
    // waiting thread cannot see the end without its cause.
    const std::lock_guard lock(mutex);
    if (type == kNoticeSizeKnown) size = value;
    if (type == kNoticeRetrying) {
      retry_attempt = static_cast<int>(value);
      retry_failure = task.failure;
    }
    if (type == kNoticeTaskEnded) {
      ended = true;
      result = static_cast<TaskResult>(detail);
      failure = task.failure;
    }
    // Sent for each notice, but the waiter's predicate looks at `ended` alone, so a size or retry
    // shows at the next refresh.
    changed.notify_all();
    return 0;
  }
};

TaskParam ParamOf(const ModctlOptions& options, const std::string& part_path,
                  const std::shared_ptr<DownloadWatch>& watch) {
  TaskParam param;
  // Comes before the options are applied, so that they override it; an option not given leaves the
  // field as it is.
  SetProductStartFields(param);
  param.address = options.operands[0];
  param.save_path = part_path;
  if (options.connections) param.connections = *options.connections;
  if (options.retry_wait_ms) param.retry_wait_ms = *options.retry_wait_ms;
  if (options.retries) param.retries = *options.retries;
  if (options.max_size) param.max_size = *options.max_size;
  // The handler shares ownership of the watch, so a late notice still finds it alive.
  param.notification_handler = [watch](int type, std::int64_t detail, std::int64_t value,
                                       std::int64_t, const TaskStatus& task) {
    return watch->OnNotification(type, detail, value, task);
  };
  return param;
}

// Draws the progress until the task ends.
class ProgressReporter {
 public:
  explicit ProgressReporter(std::ostream& err)
      : err_(err), terminal_(StandardErrorIsTerminal()), speed_(kSpeedWindow, Clock::now()) {}

  Clock::duration Interval() const {
    return terminal_ ? Clock::duration(kTerminalRefresh) : kLogRefresh;
  }

  void Show(Download& download, const DownloadWatch& watch) {
    const std::int64_t speed = speed_.Add(Clock::now(), download.Speed());
    std::string line = FormatDownloadProgress(download.DoneLength(), watch.size, speed);
    // retry_attempt is not cleared when a retry succeeds; the zero speed is what hides the note
    // once data flows again.
    if (watch.retry_attempt > 0 && speed == 0) {
      line += "  重试中：" + std::to_string(watch.retry_attempt) + "（" +
              DownloadFailureText(watch.retry_failure) + "）";
    }
    if (terminal_) {
      // The line is cleared from its start, so a shorter text leaves no tail of the longer one.
      err_ << "\r\033[K" << line << std::flush;
      drawn_ = true;
    } else {
      err_ << line << "\n";
    }
  }

  // The last figures stay on the terminal's line.
  void End(Download& download, const DownloadWatch& watch) {
    // Not set in a log, nor when the task ends before the first refresh.
    if (!drawn_) return;
    Show(download, watch);
    err_ << "\n";
  }

 private:
  std::ostream& err_;
  bool terminal_;
  bool drawn_ = false;
  DownloadSpeed speed_;
};

}  // namespace

int DownloadToFile(const ModctlOptions& options, std::ostream& out, std::ostream& err) {
  const std::string& file = options.operands[1];
  const std::string part_path = file + ".part";
  const auto watch = std::make_shared<DownloadWatch>();
  Download download;
  download.AddTask(ParamOf(options, part_path, watch));

  ProgressReporter reporter(err);
  // wait_for releases this lock while waiting, which lets notices in. Declared after `download`,
  // it is released before the download is destroyed.
  std::unique_lock lock(watch->mutex);
  while (!watch->ended) {
    // False means the interval passed with the task still running.
    if (!watch->changed.wait_for(lock, reporter.Interval(), [&] { return watch->ended; })) {
      reporter.Show(download, *watch);
    }
  }
  reporter.End(download, *watch);
  if (watch->result != TaskResult::kComplete) {
    err << "下载失败：" << DownloadFailureText(watch->failure) << "\n";
    return 1;
  }
  std::error_code ec;
  std::filesystem::rename(NativePath(part_path), NativePath(file), ec);
  if (ec) {
    // This overwrites `ec`, so the rename's error is gone afterwards.
    std::filesystem::remove(NativePath(part_path), ec);
    err << "无法保存文件：" << AnsiToUtf8(file) << "\n";
    return 1;
  }
  out << "已下载 " << watch->size << " 字节：" << AnsiToUtf8(file) << "\n";
  return 0;
}

}  // namespace hangar
