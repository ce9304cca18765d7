// The system's own libraries for the imports of an image mapped from memory.
#pragma once

#include "support/import_resolver.h"

namespace hangar {

// On Windows, each library is loaded through the system loader (and never unloaded) and its
// functions are looked up there. Elsewhere there are no Windows libraries to be had: every
// import is unresolved, so an image that imports anything does not map.
class SystemImportResolver : public ImportResolver {
 public:
  std::uintptr_t ByName(std::string_view library, std::string_view function) override;
  std::uintptr_t ByOrdinal(std::string_view library, std::uint16_t ordinal) override;
};

}  // namespace hangar
