// The small Windows libraries that the build makes for the image loader's tests
// (support/images/): host.dll, plain.dll, importing.dll, refusing.dll, skin_kit.dll.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace hangar::testing {

std::filesystem::path TestImagePath(std::string_view name);
std::vector<std::uint8_t> TestImage(std::string_view name);

}  // namespace hangar::testing
