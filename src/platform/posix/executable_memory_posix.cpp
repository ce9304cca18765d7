#include <sys/mman.h>
#include <unistd.h>

#include "platform/executable_memory.h"

namespace hangar {

std::size_t MemoryPageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

void* ReserveExecutableMemory(std::uintptr_t preferred, std::size_t size) {
  // Without MAP_FIXED the address is only a wish: the system takes it when the range is free and
  // never replaces what is mapped there.
  void* memory = mmap(reinterpret_cast<void*>(preferred), size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

bool ProtectPages(void* address, std::size_t size, PageAccess access) {
  const int protection = (access.read ? PROT_READ : 0) | (access.write ? PROT_WRITE : 0) |
                         (access.execute ? PROT_EXEC : 0);
  return mprotect(address, size, protection) == 0;
}

void ReleaseExecutableMemory(void* memory, std::size_t size) { munmap(memory, size); }

}  // namespace hangar
