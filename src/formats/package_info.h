// The package's description file wbpinfo: five display fields cut from its text between
// fixed markers, and the list of files it installs, read from it as XML.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hangar {

// The names of a package's layout inside its unpack folder. Packages are made on Windows, whose
// file system ignores letter case, so they are looked up with FindEntryIgnoringCase.
inline constexpr std::string_view kPackageInfoFile = "wbpinfo";
inline constexpr std::string_view kPackagePictureFile = "wbpimg.jpg";
inline constexpr std::string_view kPackageFilesFolder = "Files";

struct PackageInfo {
  std::string name;  // all ANSI, verbatim
  std::string version;
  std::string author;
  std::string url;
  std::string summary;
};

// `wbpinfo_bytes` is the whole file; the text ends at its first zero byte.
PackageInfo ReadPackageInfo(std::string_view wbpinfo_bytes);

// Names of Package/FileList's children's "Name" attributes, entity-decoded; a child without
// one repeats the previous name (the first: ""). Empty when the file is missing or not XML.
std::vector<std::string> ReadPackageFileList(std::string_view wbpinfo_path);

}  // namespace hangar
