// Finds the functions that a mapped image imports from other libraries.
#pragma once

#include <cstdint>
#include <string_view>

namespace hangar {

class ImportResolver {
 public:
  // A library held for an image's lookups; null when none.
  using Library = void*;

  virtual ~ImportResolver() = default;
  // Loads the library, or takes one more hold on it; null when it cannot be had. Each library
  // held is let go once through LetGo.
  virtual Library Hold(std::string_view library) = 0;
  // The address of the function, or 0 when the library has no such function.
  virtual std::uintptr_t ByName(Library library, std::string_view function) = 0;
  virtual std::uintptr_t ByOrdinal(Library library, std::uint16_t ordinal) = 0;
  virtual void LetGo(Library library) = 0;
};

}  // namespace hangar
