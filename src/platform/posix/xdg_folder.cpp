#include "platform/posix/xdg_folder.h"

#include <cstdlib>
#include <string_view>

namespace hangar {

namespace fs = std::filesystem;

std::optional<fs::path> XdgFolder(const char* variable, const char* below_home,
                                  const std::string& home) {
  const char* value = std::getenv(variable);
  if (value != nullptr && fs::path(value).is_absolute()) return fs::path(value);
  if (fs::path(home).is_absolute()) return fs::path(home) / below_home;
  return std::nullopt;
}

std::vector<fs::path> XdgFolderList(const char* variable, const char* defaults) {
  const char* value = std::getenv(variable);
  std::string_view list = value != nullptr && *value != '\0' ? value : defaults;
  std::vector<fs::path> folders;
  while (true) {
    const std::size_t end = list.find(':');
    const fs::path folder(list.substr(0, end));
    if (folder.is_absolute()) folders.push_back(folder);
    if (end == std::string_view::npos) return folders;
    list.remove_prefix(end + 1);
  }
}

}  // namespace hangar
