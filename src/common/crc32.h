// The CRC-32 of ZIP and PNG (reflected polynomial 0xEDB88320).
#pragma once

#include <cstdint>
#include <string_view>

namespace hangar {

// Bit by bit: it serves short texts (names, journals), and the core does not link zlib on every
// platform.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace hangar
