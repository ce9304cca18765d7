// The release these programs are: the project's version in the build, the one place it is set.
#pragma once

#include <string_view>

namespace hangar {

inline constexpr std::string_view kReleaseVersion = HANGAR_RELEASE_VERSION;

enum class ReleaseComparison {
  kNotAVersion,  // not dotted whole numbers: an error page, say
  kNotNewer,
  kNewer,
};

// `offered`, a release as the maker's site names it ("1.6.0.1"), against `ours`: the dotted
// numbers compared one by one, a missing one counting as 0, white space around it ignored.
ReleaseComparison CompareRelease(std::string_view offered, std::string_view ours = kReleaseVersion);

}  // namespace hangar
