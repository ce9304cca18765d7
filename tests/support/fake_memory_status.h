// A memory status port that tells what the test set.
#pragma once

#include <optional>

#include "common/memory_status.h"

namespace hangar::testing {

class FakeMemoryStatus : public MemoryStatus {
 public:
  std::optional<PhysicalMemory> ReadPhysicalMemory() override { return memory; }
  // 8 GiB, of which 5 GiB are available.
  std::optional<PhysicalMemory> memory = PhysicalMemory{.total_bytes = std::uint64_t{8} << 30,
                                                        .available_bytes = std::uint64_t{5} << 30};
};

}  // namespace hangar::testing
