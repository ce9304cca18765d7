// Memory that code mapped by the program itself runs from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hangar {

// Readable, writable and executable memory of `size` bytes, filled with zeros: at `preferred`
// when that range is free, else wherever the system puts it. Null when none can be had.
void* ReserveExecutableMemory(std::uintptr_t preferred, std::size_t size);

void ReleaseExecutableMemory(void* memory, std::size_t size);

}  // namespace hangar
