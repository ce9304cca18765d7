#include <windows.h>

#include "platform/physical_memory.h"

namespace hangar {

std::optional<PhysicalMemory> ReadSystemMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
  return PhysicalMemory{.total_bytes = status.ullTotalPhys, .available_bytes = status.ullAvailPhys};
}

}  // namespace hangar
