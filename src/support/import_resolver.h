// Finds the functions that a mapped image imports from other libraries.
#pragma once

#include <cstdint>
#include <string_view>

namespace hangar {

class ImportResolver {
 public:
  virtual ~ImportResolver() = default;
  // The address of the function, or 0 when the library or the function cannot be had.
  virtual std::uintptr_t ByName(std::string_view library, std::string_view function) = 0;
  virtual std::uintptr_t ByOrdinal(std::string_view library, std::uint16_t ordinal) = 0;
};

}  // namespace hangar
