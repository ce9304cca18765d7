/*
 * Lists the finished downloads in the cache folder and clears away the unfinished ones. Both go by
 * the name's suffix alone, so a file counts as finished once it is renamed.
 */
#include "downloader/cache_folder.h"

#include "platform/file_ops.h"

namespace hangar {

namespace {

// ".part" stays whole at the end: "." is never the trail byte of a double-byte character.
bool IsUnfinished(const FolderEntry& entry) {
  // A folder named like "x.part" is not a download and is never passed to RemoveFile.
  return !entry.is_folder && entry.name.ends_with(kUnfinishedSuffix);
}

}  // namespace

std::string CacheFolder(std::string_view work_folder) { return std::string(work_folder) + "\\tmp"; }

std::vector<CacheFile> ListCacheFiles(std::string_view work_folder) {
  const std::string folder = CacheFolder(work_folder);
  std::vector<CacheFile> files;
  for (const FolderEntry& entry : ListFolder(folder)) {
    if (!entry.is_folder && !IsUnfinished(entry)) {
      files.push_back({entry.name, folder + "\\" + entry.name});
    }
  }
  return files;
}

// Call it only while no download is running: a file still being written bears the same suffix and
// would be removed too.
void RemoveUnfinishedDownloads(std::string_view work_folder) {
  const std::string folder = CacheFolder(work_folder);
  for (const FolderEntry& entry : ListFolder(folder)) {
    if (IsUnfinished(entry)) RemoveFile(folder + "\\" + entry.name);
  }
}

}  // namespace hangar
