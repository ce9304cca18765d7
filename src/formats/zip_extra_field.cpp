/*
 * Walks the blocks of an extra field in place, and uses that walk to trade a size that is only a
 * mark for the 64-bit one.
 */
#include "formats/zip_extra_field.h"

namespace hangar {

namespace {

constexpr std::uint16_t kZip64Field = 0x0001;
constexpr std::uint64_t kZip64Mark = 0xFFFFFFFF;

}  // namespace

std::uint64_t ReadLittleEndian(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  // From the last byte down, so that the first ends up lowest: the bytes 34 12 give 0x12, then
  // 0x1234.
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

std::optional<std::string_view> FindZipExtraBlock(std::string_view extra_field, std::uint16_t id) {
  while (extra_field.size() >= 4) {
    const std::uint64_t block_id = ReadLittleEndian(extra_field, 0, 2);
    const std::uint64_t size = ReadLittleEndian(extra_field, 2, 2);
    // The loop has seen to the four header bytes, so the subtraction cannot wrap.
    if (size > extra_field.size() - 4) return std::nullopt;
    if (block_id == id) return extra_field.substr(4, size);
    extra_field.remove_prefix(4 + size);
  }
  return std::nullopt;
}

std::uint64_t ZipUncompressedSize(std::uint64_t read_size, std::string_view extra_field) {
  if (read_size != kZip64Mark) return read_size;
  // The uncompressed size comes first of the values that the field holds.
  const std::optional<std::string_view> zip64 = FindZipExtraBlock(extra_field, kZip64Field);
  if (!zip64 || zip64->size() < 8) return read_size;
  return ReadLittleEndian(*zip64, 0, 8);
}

}  // namespace hangar
