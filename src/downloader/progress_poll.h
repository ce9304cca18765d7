// What one tick of the progress poll shows. The poll runs every millisecond; the bar follows
// every tick, while the four texts change at most every kTextIntervalMs, which is as often as a
// player can read them, and show the speed in bytes per second over that interval.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "downloader/progress_figures.h"
#include "downloader/task_progress.h"

namespace hangar {

// ANSI texts of the labels 标签1 to 标签4.
struct ProgressTexts {
  std::string speed;
  std::string done;
  std::string size;
  std::string percent;
};

struct PollTick {
  ProgressFigures figures;
  // Set when the texts are due: at the end of each interval and on completion.
  std::optional<ProgressTexts> texts;
  // The task ended in failure: why. The poll has nothing more to follow.
  std::optional<DownloadFailure> failure;
};

class ProgressPoll {
 public:
  static constexpr std::int64_t kTextIntervalMs = 100;

  // A new download is followed from `now_ms` on.
  void Restart(std::int64_t now_ms);
  // One tick: `done_length` and `bytes` (received since the previous tick) as the component
  // reports them now, `progress` what it has notified.
  PollTick Tick(const TaskProgress& progress, std::int64_t done_length, std::int64_t bytes,
                std::int64_t now_ms);

 private:
  ProgressTexts Texts(const TaskProgress& progress, std::int64_t done_length,
                      std::int64_t package_size, std::int64_t percent, std::int64_t now_ms);
  // Bytes per second over the interval that ends now. One cut short by the end of the download
  // is too short to say much on its own and is joined to the one before.
  std::int64_t BytesPerSecond(std::int64_t now_ms);
  void StartInterval(std::int64_t now_ms);

  std::int64_t interval_start_ms_ = 0;
  std::int64_t interval_bytes_ = 0;
  std::int64_t previous_bytes_ = 0;
  std::int64_t previous_ms_ = 0;
};

}  // namespace hangar
