/*
 * Parses the headers of an executable image into PeHeaders, going from the DOS header to the PE
 * signature, the file header, the optional header and the section table. Each stage finds the next
 * through an offset or size it has read, so each range is checked before its fields are
 * dereferenced. The optional header gets a reader of its own, which keeps its fields from being
 * read out of the section table behind it.
 */
#include "pe/pe_headers.h"

#include <algorithm>

#include "pe/byte_reader.h"

namespace hangar {

namespace {

constexpr std::uint64_t kMinimumSize = 64;
constexpr std::uint64_t kPeOffsetField = 0x3C;
constexpr std::uint64_t kFileHeaderSize = 20;
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint16_t kExecutableImage = 0x0002;
constexpr std::uint16_t kDll = 0x2000;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;

// Where the two forms of the optional header keep the fields that differ.
struct OptionalLayout {
  std::uint64_t image_base;
  int image_base_width;
  std::uint64_t directory_count;
  std::uint64_t directories;
};
// PE32 has a 4-byte image base at 28, after a field that PE32+ lacks; PE32+ has an 8-byte one at
// 24. The wider fields that follow push its directories from 96 to 112.
constexpr OptionalLayout kPe32Layout{28, 4, 92, 96};
constexpr OptionalLayout kPe32PlusLayout{24, 8, 108, 112};

bool ReadDirectories(const ByteReader& optional, const OptionalLayout& layout, PeHeaders& headers) {
  const auto count = optional.U32(layout.directory_count);
  if (!count) return false;
  // The stated count is capped at the 16 entries of the array, so a larger claim cannot write past
  // it.
  const std::uint32_t usable = std::min<std::uint32_t>(*count, headers.directories.size());
  for (std::uint32_t index = 0; index < usable; ++index) {
    const std::uint64_t at = layout.directories + 8 * index;
    const auto rva = optional.U32(at);
    const auto size = optional.U32(at + 4);
    // A header too short for all its directories keeps the rest empty.
    if (!rva || !size) break;
    headers.directories[index] = {*rva, *size};
  }
  return true;
}

// Entry point, alignment and the two sizes sit at the same offsets in both forms, so only the
// image base and the directories go through the layout.
bool ReadOptionalHeader(const ByteReader& optional, PeHeaders& headers) {
  const auto magic = optional.U16(0);
  if (!magic || (*magic != kPe32Magic && *magic != kPe32PlusMagic)) return false;
  headers.pe32_plus = *magic == kPe32PlusMagic;
  const OptionalLayout& layout = headers.pe32_plus ? kPe32PlusLayout : kPe32Layout;
  const auto entry = optional.U32(16);
  const auto base = optional.Word(layout.image_base, layout.image_base_width);
  const auto alignment = optional.U32(32);
  const auto image_size = optional.U32(56);
  const auto headers_size = optional.U32(60);
  if (!entry || !base || !alignment || !image_size || !headers_size) return false;
  // Rounding to an alignment of 0 has no meaning; the system loader refuses such an image too.
  if (*alignment == 0) return false;
  headers.entry_point = *entry;
  headers.image_base = *base;
  headers.section_alignment = *alignment;
  headers.size_of_image = *image_size;
  headers.size_of_headers = *headers_size;
  return ReadDirectories(optional, layout, headers);
}

bool ReadSections(const ByteReader& data, std::uint64_t table, std::uint16_t count,
                  PeHeaders& headers) {
  // One check covers the whole table, so the field reads in the loop cannot fail. A count of 0
  // passes and leaves no sections.
  if (!data.Holds(table, kSectionHeaderSize * count)) return false;
  for (std::uint16_t index = 0; index < count; ++index) {
    const std::uint64_t at = table + kSectionHeaderSize * index;
    headers.sections.push_back({.virtual_address = *data.U32(at + 12),
                                .virtual_size = *data.U32(at + 8),
                                .raw_offset = *data.U32(at + 20),
                                .raw_size = *data.U32(at + 16),
                                .characteristics = *data.U32(at + 36)});
  }
  return true;
}

}  // namespace

// Takes the furthest end of any section, in whatever order they are listed. With a stated size of
// 0x5000, a section at 0x5000 with 0x200 virtual and 0x400 raw bytes ends at 0x5400, which an
// alignment of 0x1000 rounds to 0x6000. The sums are 64-bit and cannot wrap. The alignment must
// not be 0, which ReadOptionalHeader ensures for parsed headers.
std::uint64_t PeHeaders::MappedSize() const {
  std::uint64_t end = size_of_image;
  for (const PeSection& section : sections) {
    end = std::max<std::uint64_t>(end, std::uint64_t{section.virtual_address} +
                                           std::max(section.virtual_size, section.raw_size));
  }
  return (end + section_alignment - 1) / section_alignment * section_alignment;
}

std::optional<PeHeaders> ReadPeHeaders(std::span<const std::uint8_t> data) {
  const ByteReader reader(data);
  if (data.size() < kMinimumSize || data[0] != 'M' || data[1] != 'Z') return std::nullopt;
  const std::uint64_t pe = *reader.U32(kPeOffsetField);
  // Signature and file header are checked together, which covers the reads up to pe + 22 below.
  if (!reader.Holds(pe, 4 + kFileHeaderSize) || *reader.U32(pe) != 0x00004550) {
    return std::nullopt;
  }
  PeHeaders headers;
  headers.machine = *reader.U16(pe + 4);
  const std::uint16_t section_count = *reader.U16(pe + 6);
  const std::uint16_t optional_size = *reader.U16(pe + 20);
  const std::uint16_t characteristics = *reader.U16(pe + 22);
  if ((characteristics & kExecutableImage) == 0) return std::nullopt;
  headers.is_dll = (characteristics & kDll) != 0;
  const std::uint64_t optional_start = pe + 4 + kFileHeaderSize;
  if (!reader.Holds(optional_start, optional_size)) return std::nullopt;
  const ByteReader optional(data.subspan(optional_start, optional_size));
  if (!ReadOptionalHeader(optional, headers)) return std::nullopt;
  // The section table starts where the stated size of the optional header ends, not after the last
  // field known here.
  if (!ReadSections(reader, optional_start + optional_size, section_count, headers)) {
    return std::nullopt;
  }
  return headers;
}

}  // namespace hangar
