// Port: the machine's physical memory, for the memory monitor of hangar.
#pragma once

#include <cstdint>
#include <optional>

namespace hangar {

struct PhysicalMemory {
  std::uint64_t total_bytes = 0;
  std::uint64_t available_bytes = 0;
};

class MemoryStatus {
 public:
  virtual ~MemoryStatus() = default;
  // Nothing when the system does not tell.
  virtual std::optional<PhysicalMemory> ReadPhysicalMemory() = 0;
};

}  // namespace hangar
