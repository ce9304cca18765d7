// The speed of a download over its last seconds, from the byte counts that Download::Speed()
// hands out, each with the moment it was taken. Servers that limit their speed send in bursts,
// so one count alone says little about the speed.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>

namespace hangar {

class DownloadSpeed {
 public:
  using Clock = std::chrono::steady_clock;

  // Measures over at least `window` once the counts reach that far back from `start`.
  DownloadSpeed(Clock::duration window, Clock::time_point start);

  // Takes the bytes received since the previous count, counted at `now`. Gives the bytes per
  // second since the newest count that is at least `window` old, or since the start while none
  // is: however far apart the counts are, each one is measured over the time it took.
  std::int64_t Add(Clock::time_point now, std::int64_t bytes);

 private:
  struct Count {
    Clock::time_point time;
    std::int64_t bytes;
  };

  Clock::duration window_;
  // The first count only marks where the measured time begins; its bytes came before it.
  std::deque<Count> counts_;
};

}  // namespace hangar
