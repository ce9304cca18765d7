// The system's own libraries for the imports of an image mapped from memory.
#pragma once

#include "common/import_resolver.h"

namespace hangar {

// On Windows, each library is loaded through the system loader and its functions are looked up
// there; letting go unloads it once nothing else holds it. Elsewhere there are no Windows
// libraries to be had: every import is unresolved, so an image that imports anything does not
// map.
class SystemImportResolver : public ImportResolver {
 public:
  Library Hold(std::string_view library) override;
  std::uintptr_t ByName(Library library, std::string_view function) override;
  std::uintptr_t ByOrdinal(Library library, std::uint16_t ordinal) override;
  void LetGo(Library library) override;
};

}  // namespace hangar
