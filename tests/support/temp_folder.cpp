#include "support/temp_folder.h"

#include <fstream>
#include <random>

#include "platform/folder_tree.h"
#include "platform/native_path.h"

namespace hangar::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device random;
  do {
    path_ = fs::temp_directory_path() / ("hangar-test-" + std::to_string(random()));
  } while (!fs::create_directory(path_));
}

// Not std::filesystem::remove_all: MinGW's enters a folder link as a folder, and under Wine it
// never ends on one that a test made.
TempFolder::~TempFolder() { RemoveTree(ansi()); }

std::string TempFolder::ansi() const { return AnsiPath(path_); }

void TempFolder::WriteFile(const fs::path& relative, const std::string& bytes) const {
  const fs::path target = path_ / relative;
  fs::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace hangar::testing
