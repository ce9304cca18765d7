/*
 * Checks how byte counts become the megabyte figures for total and used memory. One parameterised
 * test runs over a table of cases, and each row's label becomes part of the test's name.
 */
#include "manager/about/memory_use.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace hangar {
namespace {

// Held in 64 bits because the figures outgrow 32: 8192 * kMiB is already 2^33.
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

struct MemoryCase {
  const char* label;
  std::uint64_t total_bytes;
  std::uint64_t available_bytes;
  int total_mb;
  int used_mb;
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.label; }

class MemoryUseTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryUseTest, CutsEachFigureToWholeMegabytesBeforeSubtracting) {
  const MemoryCase& param = GetParam();
  const MemoryUse use =
      MemoryUseFrom({.total_bytes = param.total_bytes, .available_bytes = param.available_bytes});
  EXPECT_EQ(use.total_mb, param.total_mb);
  EXPECT_EQ(use.used_mb, param.used_mb);
}

// In available_part_dropped, 5180 MiB plus one byte is cut to 5180, so used is 8192 - 5180 = 3012.
// In total_part_dropped, the missing byte cuts the total to 8191, so used is 3011.
INSTANTIATE_TEST_SUITE_P(
    Figures, MemoryUseTest,
    ::testing::Values(MemoryCase{"whole", 8192 * kMiB, 5180 * kMiB, 8192, 3012},
                      // Subtracting the bytes first would give 3011 here.
                      MemoryCase{"available_part_dropped", 8192 * kMiB, 5180 * kMiB + 1, 8192,
                                 3012},
                      MemoryCase{"total_part_dropped", 8192 * kMiB - 1, 5180 * kMiB, 8191, 3011},
                      MemoryCase{"none_available", 64 * 1024 * kMiB, 0, 65536, 65536},
                      MemoryCase{"less_than_one_mb", kMiB - 1, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace hangar
