#include <windows.h>

#include "platform/executable_memory.h"

namespace hangar {

namespace {

DWORD ProtectionFor(PageAccess access) {
  if (access.execute) {
    if (access.write) return PAGE_EXECUTE_READWRITE;
    return access.read ? PAGE_EXECUTE_READ : PAGE_EXECUTE;
  }
  if (access.write) return PAGE_READWRITE;
  return access.read ? PAGE_READONLY : PAGE_NOACCESS;
}

}  // namespace

std::size_t MemoryPageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

void* ReserveExecutableMemory(std::uintptr_t preferred, std::size_t size) {
  constexpr DWORD kAllocation = MEM_RESERVE | MEM_COMMIT;
  void* memory =
      VirtualAlloc(reinterpret_cast<void*>(preferred), size, kAllocation, PAGE_READWRITE);
  if (memory == nullptr) memory = VirtualAlloc(nullptr, size, kAllocation, PAGE_READWRITE);
  return memory;
}

bool ProtectPages(void* address, std::size_t size, PageAccess access) {
  DWORD previous = 0;
  if (VirtualProtect(address, size, ProtectionFor(access), &previous) == 0) return false;
  // Code written into memory must not run from stale instruction caches.
  if (access.execute) FlushInstructionCache(GetCurrentProcess(), address, size);
  return true;
}

void ReleaseExecutableMemory(void* memory, std::size_t) { VirtualFree(memory, 0, MEM_RELEASE); }

}  // namespace hangar
