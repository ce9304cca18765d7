// A folder's whole content, to compare what a change left with what it should have left.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace hangar::testing {

// Relative path ("a/b.txt") to bytes; folders as "<folder>" unless left out.
using FileTree = std::map<std::string, std::string>;

// Empty for a missing folder.
FileTree ReadFileTree(const std::filesystem::path& folder, bool with_folders = true);

}  // namespace hangar::testing
