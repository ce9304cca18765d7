#include <system_error>

#include "platform/resolved_path.h"

namespace hangar {

std::optional<std::filesystem::path> ResolvedPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) return std::nullopt;
  return resolved;
}

}  // namespace hangar
