#include <sys/mman.h>

#include "platform/executable_memory.h"

namespace hangar {

void* ReserveExecutableMemory(std::uintptr_t preferred, std::size_t size) {
  // Without MAP_FIXED the address is only a wish: the system takes it when the range is free and
  // never replaces what is mapped there.
  void* memory = mmap(reinterpret_cast<void*>(preferred), size, PROT_READ | PROT_WRITE | PROT_EXEC,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

void ReleaseExecutableMemory(void* memory, std::size_t size) { munmap(memory, size); }

}  // namespace hangar
