#include "pe/base_relocations.h"

#include "pe/byte_reader.h"

namespace hangar {

namespace {

constexpr std::uint32_t kBlockHeaderSize = 8;
constexpr int kHighLow = 3;
constexpr int kDir64 = 10;

bool Relocate(std::span<std::uint8_t> image, std::uint64_t place, int kind, std::uint64_t delta) {
  const ByteReader reader(image);
  if (kind == kHighLow) {
    const auto value = reader.U32(place);
    return value && StoreU32(image, place, static_cast<std::uint32_t>(*value + delta));
  }
  if (kind == kDir64) {
    const auto value = reader.U64(place);
    return value && StoreU64(image, place, *value + delta);
  }
  return true;
}

bool ApplyBlock(std::span<std::uint8_t> image, std::uint64_t block, std::uint32_t block_size,
                std::uint64_t delta) {
  const ByteReader reader(image);
  const std::uint32_t page = *reader.U32(block);
  for (std::uint64_t entry = block + kBlockHeaderSize; entry + 2 <= block + block_size;
       entry += 2) {
    const std::uint16_t value = *reader.U16(entry);
    if (!Relocate(image, std::uint64_t{page} + (value & 0x0FFF), value >> 12, delta)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ApplyBaseRelocations(std::span<std::uint8_t> image, PeDirectory directory, std::uint64_t delta,
                          std::uint64_t file_size) {
  const ByteReader reader(image);
  const std::uint64_t end = std::uint64_t{directory.rva} + directory.size;
  // The blocks are data that the file carries. A directory larger than the whole file reaches
  // into memory that only the image's stated size made: walked as padding, it would cost time in
  // proportion to a size that the header alone chose.
  if (directory.size > file_size || !reader.Holds(directory.rva, directory.size)) return false;
  std::uint64_t block = directory.rva;
  while (block + kBlockHeaderSize <= end) {
    const std::uint32_t block_size = *reader.U32(block + 4);
    // A block must at least hold its header, or the walk would not move on.
    if (block_size < kBlockHeaderSize || block_size > end - block) return false;
    if (!ApplyBlock(image, block, block_size, delta)) return false;
    block += block_size;
  }
  return true;
}

}  // namespace hangar
