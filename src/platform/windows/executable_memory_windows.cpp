#include <windows.h>

#include "platform/executable_memory.h"

namespace hangar {

void* ReserveExecutableMemory(std::uintptr_t preferred, std::size_t size) {
  constexpr DWORD kAllocation = MEM_RESERVE | MEM_COMMIT;
  void* memory =
      VirtualAlloc(reinterpret_cast<void*>(preferred), size, kAllocation, PAGE_EXECUTE_READWRITE);
  if (memory == nullptr) memory = VirtualAlloc(nullptr, size, kAllocation, PAGE_EXECUTE_READWRITE);
  return memory;
}

void ReleaseExecutableMemory(void* memory, std::size_t) { VirtualFree(memory, 0, MEM_RELEASE); }

}  // namespace hangar
