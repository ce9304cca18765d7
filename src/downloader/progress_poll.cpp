/*
 * Turns byte counts and times into figures on each tick, and into texts when an interval is up or
 * the download completes or fails. Restart belongs before the first tick of a download, so that no
 * bytes or times of an earlier one enter its speed.
 */
#include "downloader/progress_poll.h"

namespace hangar {

void ProgressPoll::Restart(std::int64_t now_ms) {
  StartInterval(now_ms);
  previous_bytes_ = 0;
  previous_ms_ = 0;
}

void ProgressPoll::StartInterval(std::int64_t now_ms) {
  interval_start_ms_ = now_ms;
  interval_bytes_ = 0;
}

PollTick ProgressPoll::Tick(const TaskProgress& progress, std::int64_t done_length,
                            std::int64_t bytes, std::int64_t now_ms) {
  interval_bytes_ += bytes;
  PollTick tick;
  // One reading of the size for every figure of the tick.
  const std::int64_t package_size = progress.PackageSize();
  tick.figures = ComputeProgress(done_length, package_size);
  // Completion wins over a failure reported at the same time.
  const bool failed = !tick.figures.complete && progress.Ended() == TaskResult::kFailed;
  if (failed) tick.failure = progress.Failure();
  if (tick.figures.complete || failed || now_ms - interval_start_ms_ >= kTextIntervalMs) {
    tick.texts = Texts(progress, done_length, package_size, tick.figures.percent, now_ms);
    // This must follow Texts, which still needs the old interval's start and bytes.
    StartInterval(now_ms);
  }
  return tick;
}

ProgressTexts ProgressPoll::Texts(const TaskProgress& progress, std::int64_t done_length,
                                  std::int64_t package_size, std::int64_t percent,
                                  std::int64_t now_ms) {
  ProgressTexts texts;
  // A connection waits to try again and nothing has come in since: a speed would only say 0.
  const std::int64_t attempt = progress.RetryAttempt();
  if (attempt > 0 && done_length == progress.DoneLengthAtRetry()) {
    texts.speed = RetryText(attempt);
  } else {
    texts.speed = SpeedText(BytesPerSecond(now_ms));
  }
  texts.done = DoneText(done_length);
  texts.size = SizeText(package_size);
  texts.percent = PercentText(percent);
  return texts;
}

// An interval cut short by the end is pooled with the previous one, so that a few milliseconds do
// not distort the speed. If 10 ms is such a short interval, 2000 bytes in it after 300000 bytes in
// 1000 ms give 302000 * 1000 / 1010 = 299009.
std::int64_t ProgressPoll::BytesPerSecond(std::int64_t now_ms) {
  const std::int64_t elapsed_ms = now_ms - interval_start_ms_;
  std::int64_t bytes = interval_bytes_;
  std::int64_t ms = elapsed_ms;
  if (elapsed_ms < kTextIntervalMs) {
    bytes += previous_bytes_;
    ms += previous_ms_;
  }
  previous_bytes_ = interval_bytes_;
  previous_ms_ = elapsed_ms;
  return ms > 0 ? bytes * 1000 / ms : 0;
}

}  // namespace hangar
