#include "platform/system_import_resolver.h"

namespace hangar {

ImportResolver::Library SystemImportResolver::Hold(std::string_view) { return nullptr; }

std::uintptr_t SystemImportResolver::ByName(Library, std::string_view) { return 0; }

std::uintptr_t SystemImportResolver::ByOrdinal(Library, std::uint16_t) { return 0; }

void SystemImportResolver::LetGo(Library) {}

}  // namespace hangar
