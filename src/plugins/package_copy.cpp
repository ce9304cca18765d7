/*
 * Walks an unpacked package's folders depth first and gathers the relative names of what to copy,
 * without copying anything.
 */
#include "plugins/package_copy.h"

#include "common/path_text.h"
#include "platform/file_ops.h"

namespace hangar {

namespace {

void ListFolderCopy(const std::string& source, const std::string& relative, PackageCopy& copy) {
  // Added before its contents, so that a parent precedes its children and can be created first; a
  // folder with nothing in it is listed too.
  copy.folders.push_back(relative);
  const std::vector<FolderEntry> entries = ListFolder(source);
  for (const FolderEntry& entry : entries) {
    if (!entry.is_folder) copy.files.push_back(JoinPath(relative, entry.name));
  }
  for (const FolderEntry& entry : entries) {
    if (entry.is_folder) {
      ListFolderCopy(JoinPath(source, entry.name), JoinPath(relative, entry.name), copy);
    }
  }
}

}  // namespace

PackageCopy ListPackageCopy(std::string_view files_folder) {
  PackageCopy copy;
  for (const FolderEntry& entry : ListFolder(files_folder)) {
    if (entry.is_folder) ListFolderCopy(JoinPath(files_folder, entry.name), entry.name, copy);
  }
  return copy;
}

}  // namespace hangar
