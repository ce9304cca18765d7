#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "pe/pe_headers.h"

namespace hangar {

// The address (relative to the image) of what the image exports under `name`, compared exactly;
// a name of decimal digits is taken as an ordinal. Nothing when the image exports no such thing,
// when the export is forwarded to another library (its address would be a text, not code), or
// when the directory or its tables do not lie inside the image. The name table is searched by
// halving it, so it must be sorted, as the system loader requires too.
std::optional<std::uint32_t> FindExportRva(std::span<const std::uint8_t> image,
                                           PeDirectory directory, std::string_view name);

}  // namespace hangar
