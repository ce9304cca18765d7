// Why a change to the game's files could not be written, as far as can be told afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hangar {

// "（磁盘已满）" (UTF-8) when the volume of `path` has no room left for `bytes`, to follow the
// message that names the path; empty otherwise.
std::string FullDiskNote(std::string_view path, std::uint64_t bytes);

}  // namespace hangar
