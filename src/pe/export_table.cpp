/*
 * Turns an export name or a decimal ordinal into an address relative to the image. The directory
 * is read first, then the request becomes an index into the function table, either by subtracting
 * the ordinal base or by a binary search of the names. The entry at that index is the result
 * unless it is empty, outside the image or a forwarder.
 */
#include "pe/export_table.h"

#include <algorithm>

#include "pe/byte_reader.h"

namespace hangar {

namespace {

constexpr std::uint64_t kDirectorySize = 40;

struct ExportDirectory {
  std::uint32_t ordinal_base;
  std::uint32_t function_count;
  std::uint32_t name_count;
  std::uint32_t functions;
  std::uint32_t names;
  std::uint32_t name_ordinals;
};

// Ten digits are the most a 32-bit value can have, and their sum cannot overflow the 64-bit
// accumulator. "4294967296" passes the length test but exceeds UINT32_MAX, so it is then looked up
// as a name.
std::optional<std::uint32_t> OrdinalOf(std::string_view name) {
  if (name.empty() || name.size() > 10) return std::nullopt;
  if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char digit : name) value = value * 10 + (digit - '0');
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// The name table is sorted, as the system loader's binary search needs it to be; searching it the
// same way keeps a lookup short however many names the directory claims.
std::optional<std::uint32_t> IndexOfName(const ByteReader& reader, const ExportDirectory& exports,
                                         std::string_view name) {
  const std::uint64_t count = exports.name_count;
  // Holding both whole tables here is what lets the loop dereference its U32 and U16 reads
  // unchecked, as middle stays below count.
  if (!reader.Holds(exports.names, 4 * count) || !reader.Holds(exports.name_ordinals, 2 * count)) {
    return std::nullopt;
  }
  std::uint64_t low = 0;
  std::uint64_t high = count;
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    const auto order =
        reader.CompareText(*reader.U32(std::uint64_t{exports.names} + 4 * middle), name);
    if (!order) return std::nullopt;
    // This value is already an index into the function table, so the ordinal base is not
    // subtracted.
    if (*order == 0) return *reader.U16(std::uint64_t{exports.name_ordinals} + 2 * middle);
    if (*order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

std::optional<std::uint32_t> IndexOf(const ByteReader& reader, const ExportDirectory& exports,
                                     std::string_view name) {
  if (const auto ordinal = OrdinalOf(name)) {
    // With a base of 5, ordinal 7 gives index 2; ordinal 4 would wrap around, so it is refused.
    if (*ordinal < exports.ordinal_base) return std::nullopt;
    return *ordinal - exports.ordinal_base;
  }
  return IndexOfName(reader, exports, name);
}

}  // namespace

std::optional<std::uint32_t> FindExportRva(std::span<const std::uint8_t> image,
                                           PeDirectory directory, std::string_view name) {
  const ByteReader reader(image);
  if (directory.size == 0 || !reader.Holds(directory.rva, kDirectorySize)) return std::nullopt;
  const ExportDirectory exports{.ordinal_base = *reader.U32(directory.rva + 16),
                                .function_count = *reader.U32(directory.rva + 20),
                                .name_count = *reader.U32(directory.rva + 24),
                                .functions = *reader.U32(directory.rva + 28),
                                .names = *reader.U32(directory.rva + 32),
                                .name_ordinals = *reader.U32(directory.rva + 36)};
  const auto index = IndexOf(reader, exports, name);
  if (!index || *index >= exports.function_count) return std::nullopt;
  const auto rva = reader.U32(std::uint64_t{exports.functions} + 4 * std::uint64_t{*index});
  if (!rva || *rva == 0 || *rva >= reader.size()) return std::nullopt;
  // An address inside the export directory itself marks a forwarder. The sum is widened to 64 bits
  // so that it cannot wrap.
  const bool forwarded =
      *rva >= directory.rva && *rva < std::uint64_t{directory.rva} + directory.size;
  if (forwarded) return std::nullopt;
  return *rva;
}

}  // namespace hangar
