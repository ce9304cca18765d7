#include <windows.h>

#include <string>

#include "platform/system_import_resolver.h"

namespace hangar {

namespace {

// Library names are ANSI text, which is what LoadLibraryA takes.
HMODULE LoadLibraryNamed(std::string_view library) {
  return LoadLibraryA(std::string(library).c_str());
}

}  // namespace

std::uintptr_t SystemImportResolver::ByName(std::string_view library, std::string_view function) {
  HMODULE module = LoadLibraryNamed(library);
  if (module == nullptr) return 0;
  return reinterpret_cast<std::uintptr_t>(GetProcAddress(module, std::string(function).c_str()));
}

std::uintptr_t SystemImportResolver::ByOrdinal(std::string_view library, std::uint16_t ordinal) {
  HMODULE module = LoadLibraryNamed(library);
  if (module == nullptr) return 0;
  return reinterpret_cast<std::uintptr_t>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

}  // namespace hangar
