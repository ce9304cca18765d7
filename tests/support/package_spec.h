// What a test package holds, and its description file wbpinfo: for tests that lay a package out
// by hand as well as for those that build its archive.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "formats/package_info.h"
#include "support/temp_folder.h"

namespace hangar::testing {

struct PackageSpec {
  std::string name{}, version{}, author{}, url{}, summary{};
  std::vector<std::string> file_list{};  // relative names with "\"
  // Path under Files with "\" or "/", and content.
  std::vector<std::pair<std::string, std::string>> files{};
  std::string picture{};  // bytes of wbpimg.jpg; empty: no picture entry
  // The layout's names as the package spells them: Windows ignores their letter case.
  std::string info_file{kPackageInfoFile};
  std::string picture_file{kPackagePictureFile};
  std::string files_folder{kPackageFilesFolder};
};

// A package of `files` (paths with "/") whose file list names each of them (with "\").
PackageSpec SpecOfFiles(const std::vector<std::pair<std::string, std::string>>& files);

// Lays the package out in `folder` under `root` as unpacking leaves it: wbpinfo, the Files tree
// and the picture when there is one.
void WriteUnpacked(const TempFolder& root, const std::filesystem::path& folder,
                   const PackageSpec& spec);

// A wbpinfo that serves both readings: the display fields between their markers and the file
// list as XML, with the Name attribute values escaped.
std::string WbpInfoText(const PackageSpec& spec);

}  // namespace hangar::testing
