#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

#include "platform/physical_memory.h"

namespace hangar {
namespace {

// /proc/meminfo counts in kB; the total comes out in bytes, as the kernel counts its pages.
TEST(PhysicalMemoryPosixTest, TotalIsTheKernelsCountOfPages) {
  const std::optional<PhysicalMemory> memory = ReadSystemMemory();
  ASSERT_TRUE(memory.has_value());
  EXPECT_EQ(memory->total_bytes, static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) *
                                     static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)));
}

}  // namespace
}  // namespace hangar
