// What the system lets this process do with the page at an address: read from VirtualQuery on
// Windows, from /proc/self/maps elsewhere.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/executable_memory.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fstream>
#include <sstream>
#include <string>
#endif

namespace hangar::testing {

inline std::optional<PageAccess> PageAccessAt(std::uintptr_t address) {
#ifdef _WIN32
  MEMORY_BASIC_INFORMATION info{};
  if (VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info) == 0) return std::nullopt;
  // The low byte holds the access itself; bits above it, such as PAGE_GUARD, only modify it.
  switch (info.Protect & 0xFF) {
    case PAGE_NOACCESS:
      return PageAccess{};
    case PAGE_READONLY:
      return PageAccess{.read = true};
    case PAGE_READWRITE:
      return PageAccess{.read = true, .write = true};
    case PAGE_EXECUTE:
      return PageAccess{.execute = true};
    case PAGE_EXECUTE_READ:
      return PageAccess{.read = true, .execute = true};
    case PAGE_EXECUTE_READWRITE:
      return PageAccess{.read = true, .write = true, .execute = true};
    // Copy-on-write pages and pages with no access value have no match here. No answer differs
    // from PageAccess{}, which means that nothing is allowed.
    default:
      return std::nullopt;
  }
#else
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::string permissions;
    // A line such as "1000-3000 r-xp" gives start 0x1000, end 0x3000 and the rights by position.
    fields >> std::hex >> start >> dash >> end >> permissions;
    // The end is exclusive: 0x3000 belongs to the next range. A line that did not parse leaves
    // permissions too short and is passed over.
    if (address < start || address >= end || permissions.size() < 3) continue;
    return PageAccess{.read = permissions[0] == 'r',
                      .write = permissions[1] == 'w',
                      .execute = permissions[2] == 'x'};
  }
  return std::nullopt;
#endif
}

}  // namespace hangar::testing
