#pragma once

#include <optional>

#include "common/memory_status.h"

namespace hangar {

// Total and available physical memory of the machine; nothing when the system does not tell.
std::optional<PhysicalMemory> ReadSystemMemory();

}  // namespace hangar
