#pragma once

#include <filesystem>
#include <optional>

namespace hangar {

// `path` made absolute, with "." and ".." removed and every link of the part that exists
// resolved to where it leads (on Windows junctions and symbolic links too); the part that does
// not exist is appended as it stands. Nothing when the existing part cannot be resolved.
std::optional<std::filesystem::path> ResolvedPath(const std::filesystem::path& path);

}  // namespace hangar
