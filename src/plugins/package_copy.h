// What an install copies from an unpacked package into res_mods\<version>.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hangar {

struct PackageCopy {
  // Relative to the package's Files folder and to res_mods\<version> alike ("gui\a.swf"), in the
  // order they are copied: in each folder its files, then its sub-folders, each in the file
  // system's order.
  std::vector<std::string> folders;
  std::vector<std::string> files;
};

// Every file below the sub-folders of `files_folder`; files lying directly in it are not
// installed.
PackageCopy ListPackageCopy(std::string_view files_folder);

}  // namespace hangar
