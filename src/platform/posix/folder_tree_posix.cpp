#include <filesystem>
#include <system_error>

#include "platform/folder_tree.h"
#include "platform/native_path.h"

namespace hangar {

namespace fs = std::filesystem;

std::optional<std::vector<FolderEntry>> ReadFolder(std::string_view path) {
  if (path.empty()) return std::nullopt;
  std::vector<FolderEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(NativePath(path), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind_ec;
    entries.push_back({AnsiPath(it->path().filename()), it->is_directory(kind_ec)});
  }
  if (ec) return std::nullopt;
  return entries;
}

// remove_all removes a symbolic link without following it.
bool RemoveTree(std::string_view path) {
  std::error_code ec;
  fs::remove_all(NativePath(path), ec);
  return !ec;
}

}  // namespace hangar
