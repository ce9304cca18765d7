// The download cache folder: the work folder (FilePlaces) + "\tmp", and what lies in it. Paths
// are ANSI.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hangar {

std::string CacheFolder(std::string_view work_folder);

struct CacheFile {
  std::string name;
  std::string path;  // CacheFolder + "\" + name
};

// A download is written under its package's name + this suffix and renamed when it is whole.
inline constexpr std::string_view kUnfinishedSuffix = ".part";

// The files directly in the cache folder, in the file system's order; folders and whatever they
// hold are left out, and so are downloads that are not whole. Nothing when the folder is missing.
std::vector<CacheFile> ListCacheFiles(std::string_view work_folder);

// Removes the downloads that a run which ended before them left unfinished.
void RemoveUnfinishedDownloads(std::string_view work_folder);

}  // namespace hangar
