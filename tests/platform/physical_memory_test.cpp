#include "platform/physical_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace hangar {
namespace {

TEST(PhysicalMemoryTest, TellsTotalAndAvailableMemory) {
  const std::optional<PhysicalMemory> memory = ReadSystemMemory();
  ASSERT_TRUE(memory.has_value());
  // Any machine that runs the tests has more than 256 MB, and some of it free.
  EXPECT_GT(memory->total_bytes, std::uint64_t{256} << 20);
  EXPECT_GT(memory->available_bytes, 0u);
  EXPECT_LE(memory->available_bytes, memory->total_bytes);
}

}  // namespace
}  // namespace hangar
