// The release these programs are: the project's version in the build, the one place it is set.
#pragma once

#include <string_view>

namespace hangar {

inline constexpr std::string_view kReleaseVersion = HANGAR_RELEASE_VERSION;

}  // namespace hangar
