/*
 * Turns byte counts into the whole megabytes the memory box shows.
 */
#include "manager/about/memory_use.h"

namespace hangar {

MemoryUse MemoryUseFrom(const PhysicalMemory& memory) {
  const auto total_mb = static_cast<int>(memory.total_bytes >> 20);
  const auto available_mb = static_cast<int>(memory.available_bytes >> 20);
  // With 10.5 MB in total and 3.9 MB available this gives 10 - 3 = 7.
  return {.total_mb = total_mb, .used_mb = total_mb - available_mb};
}

}  // namespace hangar
