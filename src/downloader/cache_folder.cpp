#include "downloader/cache_folder.h"

#include "common/file_ops.h"

namespace hangar {

std::string CacheFolder(std::string_view run_directory) {
  return std::string(run_directory) + "\\tmp";
}

std::vector<CacheFile> ListCacheFiles(std::string_view run_directory) {
  const std::string folder = CacheFolder(run_directory);
  std::vector<CacheFile> files;
  for (const FolderEntry& entry : ListFolder(folder)) {
    if (!entry.is_folder) files.push_back({entry.name, folder + "\\" + entry.name});
  }
  return files;
}

}  // namespace hangar
