#include "support/test_image.h"

#include <fstream>
#include <iterator>
#include <string>

namespace hangar::testing {

std::filesystem::path TestImagePath(std::string_view name) {
  return std::filesystem::path(HANGAR_TEST_IMAGE_DIR) / std::string(name);
}

std::vector<std::uint8_t> TestImage(std::string_view name) {
  std::ifstream file(TestImagePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace hangar::testing
