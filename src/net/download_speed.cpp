#include "net/download_speed.h"

namespace hangar {

DownloadSpeed::DownloadSpeed(Clock::duration window, Clock::time_point start)
    : window_(window), counts_{{start, 0}} {}

std::int64_t DownloadSpeed::Add(Clock::time_point now, std::int64_t bytes) {
  counts_.push_back({now, bytes});
  while (counts_.size() > 2 && now - counts_[1].time >= window_) counts_.pop_front();
  std::int64_t measured = 0;
  for (std::size_t i = 1; i < counts_.size(); ++i) measured += counts_[i].bytes;
  const std::int64_t elapsed_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - counts_.front().time).count();
  return elapsed_ms > 0 ? measured * 1000 / elapsed_ms : 0;
}

}  // namespace hangar
