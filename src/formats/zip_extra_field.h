// The extra field of a ZIP entry's header: blocks of a two-byte id, a two-byte length and that
// many bytes of data, every number little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hangar {

// The unsigned number of `size` bytes (up to 8) at `at`, which must lie inside `bytes`.
std::uint64_t ReadLittleEndian(std::string_view bytes, std::size_t at, int size);

// The data of the first block with `id`. Nothing when no block has it, or when a block up to it
// runs past the end of the field: that block is damaged, and so is everything after it.
std::optional<std::string_view> FindZipExtraBlock(std::string_view extra_field, std::uint16_t id);

// The uncompressed size of an entry, given the size as minizip read it from the central header.
// Where that is the mark 0xFFFFFFFF, the Zip64 extended information field holds the size: minizip
// as Debian builds it compares the mark with an unsigned long, which on 64-bit Linux never equals
// it, and hands the mark on as the size. The mark stays when the entry has no such field.
std::uint64_t ZipUncompressedSize(std::uint64_t read_size, std::string_view extra_field);

}  // namespace hangar
