// Links to folders, for tests of what must not be followed through them.
#pragma once

#include <filesystem>

namespace hangar::testing {

// Makes `link` a link to the folder `target`: a symbolic link on POSIX; on Windows a junction,
// as a user makes one without privileges, and under Wine, which makes none, a Unix symbolic link
// (which Wine shows as a reparse point). False when none can be made.
bool MakeFolderLink(const std::filesystem::path& link, const std::filesystem::path& target);

}  // namespace hangar::testing
