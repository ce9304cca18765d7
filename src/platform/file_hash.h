// SHA-256 of a file's bytes, from the system's cryptography library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

// 64 lower-case hex digits; nothing for what is not a regular file (a pipe or a device, also
// behind a link: never opened, so it cannot block) and for a file that cannot be read to its end.
std::optional<std::string> FileSha256(std::string_view path);

// FileSha256 of each path, in the same order, hashed on a thread per core.
std::vector<std::optional<std::string>> FilesSha256(const std::vector<std::string>& paths);

}  // namespace hangar
