#pragma once

#include "common/memory_status.h"

namespace hangar {

// Physical memory in whole MB, the total and the part in use, as the memory box shows it.
struct MemoryUse {
  int total_mb = 0;
  int used_mb = 0;
};

// Each figure is cut to whole MB (the lower 20 bits of the bytes dropped) before the available
// MB are taken from the total.
MemoryUse MemoryUseFrom(const PhysicalMemory& memory);

}  // namespace hangar
