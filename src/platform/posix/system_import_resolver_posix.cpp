#include "platform/system_import_resolver.h"

namespace hangar {

std::uintptr_t SystemImportResolver::ByName(std::string_view, std::string_view) { return 0; }

std::uintptr_t SystemImportResolver::ByOrdinal(std::string_view, std::uint16_t) { return 0; }

}  // namespace hangar
