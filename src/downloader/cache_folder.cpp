#include "downloader/cache_folder.h"

#include "common/file_ops.h"

namespace hangar {

std::string CacheFolder(std::string_view work_folder) { return std::string(work_folder) + "\\tmp"; }

std::vector<CacheFile> ListCacheFiles(std::string_view work_folder) {
  const std::string folder = CacheFolder(work_folder);
  std::vector<CacheFile> files;
  for (const FolderEntry& entry : ListFolder(folder)) {
    if (!entry.is_folder) files.push_back({entry.name, folder + "\\" + entry.name});
  }
  return files;
}

}  // namespace hangar
