#include "net/download_speed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace hangar {
namespace {

using std::chrono::milliseconds;
using Clock = DownloadSpeed::Clock;

constexpr auto kWindow = std::chrono::seconds(2);

struct SpeedCase {
  const char* name;
  milliseconds every;                // the time between counts
  std::vector<std::int64_t> counts;  // the bytes of each count, in turn
  std::int64_t speed;                // bytes per second after the last count
};

class DownloadSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(DownloadSpeedTest, MeasuresOverTheTimeTheCountsTook) {
  const SpeedCase& c = GetParam();
  const Clock::time_point start{};
  DownloadSpeed speed(kWindow, start);
  std::int64_t last = -1;
  for (std::size_t i = 0; i < c.counts.size(); ++i) {
    last = speed.Add(start + c.every * static_cast<int>(i + 1), c.counts[i]);
  }
  EXPECT_EQ(last, c.speed);
}

INSTANTIATE_TEST_SUITE_P(
    Download, DownloadSpeedTest,
    ::testing::Values(
        // A log line every 5 seconds: each count is older than the window when the next comes.
        SpeedCase{"counts_further_apart_than_the_window",
                  milliseconds(5000),
                  {5'000'000, 10'000'000, 15'000'000},
                  3'000'000},
        SpeedCase{"first_count", milliseconds(200), {100'000}, 500'000},
        SpeedCase{"counts_within_the_window", milliseconds(200),
                  std::vector<std::int64_t>(20, 100'000), 500'000},
        // A server that limits its speed sends in bursts: the window smooths them.
        SpeedCase{"bursts",
                  milliseconds(200),
                  {200'000, 0, 200'000, 0, 200'000, 0, 200'000, 0, 200'000, 0, 200'000, 0},
                  500'000},
        SpeedCase{"silence_after_a_burst",
                  milliseconds(200),
                  {1'000'000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                  0}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace hangar
