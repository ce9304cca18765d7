// Little-endian reads from bytes that came from outside: every read says whether it lay inside.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace hangar {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // True when [offset, offset + length) lies inside the bytes; no sum can wrap around.
  bool Holds(std::uint64_t offset, std::uint64_t length) const;

  std::optional<std::uint16_t> U16(std::uint64_t offset) const;
  std::optional<std::uint32_t> U32(std::uint64_t offset) const;
  std::optional<std::uint64_t> U64(std::uint64_t offset) const;
  // The text from offset up to its terminating zero byte; nothing when no zero byte follows
  // inside the bytes.
  std::optional<std::string_view> Text(std::uint64_t offset) const;
  // How the zero-terminated text at offset sorts against `text`, byte by byte as unsigned values,
  // reading no further than where they first differ; nothing when the bytes end before that.
  std::optional<std::strong_ordering> CompareText(std::uint64_t offset,
                                                  std::string_view text) const;
  // A value of `width` bytes (up to 8), where the width depends on the image's form.
  std::optional<std::uint64_t> Word(std::uint64_t offset, int width) const;

  std::uint64_t size() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Stores a little-endian value; false (nothing written) when it would not lie inside.
bool StoreU32(std::span<std::uint8_t> bytes, std::uint64_t offset, std::uint32_t value);
bool StoreU64(std::span<std::uint8_t> bytes, std::uint64_t offset, std::uint64_t value);

}  // namespace hangar
