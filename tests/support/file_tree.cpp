#include "support/file_tree.h"

#include <fstream>
#include <iterator>

namespace hangar::testing {

FileTree ReadFileTree(const std::filesystem::path& folder, bool with_folders) {
  FileTree tree;
  if (!std::filesystem::exists(folder)) return tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string relative = std::filesystem::relative(entry.path(), folder).generic_string();
    if (entry.is_directory()) {
      if (with_folders) tree[relative] = "<folder>";
      continue;
    }
    std::ifstream file(entry.path(), std::ios::binary);
    tree[relative] = {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  return tree;
}

}  // namespace hangar::testing
