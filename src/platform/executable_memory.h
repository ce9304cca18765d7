// Memory that code mapped by the program itself runs from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hangar {

// What may be done with a range of pages.
struct PageAccess {
  bool read = false;
  bool write = false;
  bool execute = false;

  bool operator==(const PageAccess&) const = default;
};

// The size of the system's memory pages.
std::size_t MemoryPageSize();

// Readable and writable memory of `size` bytes, filled with zeros: at `preferred` when that range
// is free, else wherever the system puts it. Null when none can be had.
void* ReserveExecutableMemory(std::uintptr_t preferred, std::size_t size);

// Gives whole pages of that memory the access asked; `address` and `size` are multiples of the
// page size. False when the system refuses.
bool ProtectPages(void* address, std::size_t size, PageAccess access);

void ReleaseExecutableMemory(void* memory, std::size_t size);

}  // namespace hangar
