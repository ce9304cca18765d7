// Reading and removing folders, where the systems differ: MinGW's std::filesystem reads a folder
// past MAX_PATH as the current one and takes a junction or a symbolic link for a plain folder.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/file_ops.h"

namespace hangar {

// The entries of a folder in the file system's order, without "." and ".."; nothing when the
// folder cannot be read to its end, so that a failure is never taken for an empty folder.
std::optional<std::vector<FolderEntry>> ReadFolder(std::string_view path);

// Removes the file or folder at `path` with everything in it; true when nothing is left, a
// missing path included. A symbolic link or junction, there or anywhere below, is removed itself
// and never entered, so nothing outside the tree is touched.
bool RemoveTree(std::string_view path);

}  // namespace hangar
