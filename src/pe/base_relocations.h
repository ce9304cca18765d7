#pragma once

#include <cstdint>
#include <span>

#include "pe/pe_headers.h"

namespace hangar {

// Adds `delta` (the mapped base minus the preferred base) to every address that the image's base
// relocation directory lists: 32-bit full addresses and 64-bit addresses; other kinds are
// skipped. False when a block of the directory, or a place it names, does not lie inside the
// image, or when the directory is larger than `file_size`, the bytes the image came in.
bool ApplyBaseRelocations(std::span<std::uint8_t> image, PeDirectory directory, std::uint64_t delta,
                          std::uint64_t file_size);

}  // namespace hangar
