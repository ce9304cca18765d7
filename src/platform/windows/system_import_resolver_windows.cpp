#include <windows.h>

#include <string>

#include "platform/system_import_resolver.h"

namespace hangar {

// Library names are ANSI text, which is what LoadLibraryA takes.
ImportResolver::Library SystemImportResolver::Hold(std::string_view library) {
  return LoadLibraryA(std::string(library).c_str());
}

std::uintptr_t SystemImportResolver::ByName(Library library, std::string_view function) {
  return reinterpret_cast<std::uintptr_t>(
      GetProcAddress(static_cast<HMODULE>(library), std::string(function).c_str()));
}

std::uintptr_t SystemImportResolver::ByOrdinal(Library library, std::uint16_t ordinal) {
  return reinterpret_cast<std::uintptr_t>(
      GetProcAddress(static_cast<HMODULE>(library), MAKEINTRESOURCEA(ordinal)));
}

void SystemImportResolver::LetGo(Library library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace hangar
