#include "pe/byte_reader.h"

#include <cstring>

namespace hangar {

namespace {

bool Fits(std::uint64_t size, std::uint64_t offset, std::uint64_t length) {
  return offset <= size && length <= size - offset;
}

bool Store(std::span<std::uint8_t> bytes, std::uint64_t offset, std::uint64_t value, int width) {
  if (!Fits(bytes.size(), offset, width)) return false;
  for (int index = 0; index < width; ++index) {
    bytes[offset + index] = static_cast<std::uint8_t>(value >> (8 * index));
  }
  return true;
}

}  // namespace

bool ByteReader::Holds(std::uint64_t offset, std::uint64_t length) const {
  return Fits(bytes_.size(), offset, length);
}

std::optional<std::uint64_t> ByteReader::Word(std::uint64_t offset, int width) const {
  if (!Holds(offset, width)) return std::nullopt;
  std::uint64_t value = 0;
  for (int index = width - 1; index >= 0; --index) value = value << 8 | bytes_[offset + index];
  return value;
}

std::optional<std::uint16_t> ByteReader::U16(std::uint64_t offset) const {
  auto value = Word(offset, 2);
  if (!value) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

std::optional<std::uint32_t> ByteReader::U32(std::uint64_t offset) const {
  auto value = Word(offset, 4);
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::optional<std::uint64_t> ByteReader::U64(std::uint64_t offset) const { return Word(offset, 8); }

std::optional<std::string_view> ByteReader::Text(std::uint64_t offset) const {
  if (offset >= bytes_.size()) return std::nullopt;
  const auto* start = bytes_.data() + offset;
  const void* end = std::memchr(start, 0, bytes_.size() - offset);
  if (end == nullptr) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(start),
                          static_cast<const std::uint8_t*>(end) - start);
}

std::optional<std::strong_ordering> ByteReader::CompareText(std::uint64_t offset,
                                                            std::string_view text) const {
  for (std::uint64_t index = 0;; ++index) {
    if (!Holds(offset, index + 1)) return std::nullopt;
    const std::uint8_t stored = bytes_[offset + index];
    if (index == text.size()) {
      return stored == 0 ? std::strong_ordering::equal : std::strong_ordering::greater;
    }
    // The stored text ends first, even where `text` holds a zero byte itself.
    if (stored == 0) return std::strong_ordering::less;
    const auto wanted = static_cast<std::uint8_t>(text[index]);
    if (stored != wanted) return stored <=> wanted;
  }
}

bool StoreU32(std::span<std::uint8_t> bytes, std::uint64_t offset, std::uint32_t value) {
  return Store(bytes, offset, value, 4);
}

bool StoreU64(std::span<std::uint8_t> bytes, std::uint64_t offset, std::uint64_t value) {
  return Store(bytes, offset, value, 8);
}

}  // namespace hangar
