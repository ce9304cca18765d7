/*
 * Finds a package by listing the packages folder and matching file names against the install time.
 */
#include "plugins/kept_packages.h"

#include "platform/file_ops.h"

namespace hangar {

std::string KeptPackageOf(const GameLayout& layout, std::string_view install_time) {
  if (!IsInstallTime(install_time)) return "";
  // The dot keeps a longer leading part from matching.
  const std::string prefix = std::string(install_time) + ".";
  for (const FolderEntry& entry : ListFolder(layout.PackagesFolder())) {
    if (!entry.is_folder && entry.name.starts_with(prefix) && IsKeptPackageName(entry.name)) {
      return entry.name;
    }
  }
  return "";
}

}  // namespace hangar
