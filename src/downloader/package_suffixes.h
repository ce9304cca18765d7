// The suffixes of plug-in packages, whose files the association hands to the installer.
#pragma once

#include <string_view>

namespace hangar {

// The maker's packages.
inline constexpr std::string_view kPackageSuffix = "zelt";
// The companion box's packages, which downloads keep as they come.
inline constexpr std::string_view kDownloadSuffix = "wbp";

}  // namespace hangar
