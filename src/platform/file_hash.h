// SHA-256 of a file's bytes, from the system's cryptography library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// 64 lower-case hex digits; nothing when the file cannot be read to its end.
std::optional<std::string> FileSha256(std::string_view path);

}  // namespace hangar
