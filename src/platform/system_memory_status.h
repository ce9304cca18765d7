#pragma once

#include "common/memory_status.h"
#include "platform/physical_memory.h"

namespace hangar {

// The memory status port on the real system.
class SystemMemoryStatus : public MemoryStatus {
 public:
  std::optional<PhysicalMemory> ReadPhysicalMemory() override { return ReadSystemMemory(); }
};

}  // namespace hangar
