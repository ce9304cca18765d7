#include "platform/posix/xdg_folder.h"

#include <cstdlib>

namespace hangar {

namespace fs = std::filesystem;

std::optional<fs::path> XdgFolder(const char* variable, const char* below_home,
                                  const std::string& home) {
  const char* value = std::getenv(variable);
  if (value != nullptr && fs::path(value).is_absolute()) return fs::path(value);
  if (fs::path(home).is_absolute()) return fs::path(home) / below_home;
  return std::nullopt;
}

}  // namespace hangar
