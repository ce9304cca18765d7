// The headers of a Windows executable image (PE32 or PE32+), as far as mapping it needs them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hangar {

struct PeDirectory {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
};

struct PeSection {
  std::uint32_t virtual_address = 0;
  std::uint32_t virtual_size = 0;
  std::uint32_t raw_offset = 0;
  std::uint32_t raw_size = 0;
  // The section's flags: among them whether its memory may be read, written or run.
  std::uint32_t characteristics = 0;
};

inline constexpr std::uint32_t kSectionExecutes = 0x20000000;
inline constexpr std::uint32_t kSectionReads = 0x40000000;
inline constexpr std::uint32_t kSectionWrites = 0x80000000;

enum PeDirectoryIndex { kExportDirectory = 0, kImportDirectory = 1, kRelocationDirectory = 5 };

inline constexpr std::uint16_t kMachineI386 = 0x014C;
inline constexpr std::uint16_t kMachineAmd64 = 0x8664;

struct PeHeaders {
  std::uint16_t machine = 0;
  bool pe32_plus = false;
  bool is_dll = false;
  std::uint64_t image_base = 0;
  std::uint32_t entry_point = 0;
  std::uint32_t section_alignment = 0;
  std::uint32_t size_of_image = 0;
  std::uint32_t size_of_headers = 0;
  std::array<PeDirectory, 16> directories{};
  std::vector<PeSection> sections;

  // The memory the image needs: the larger of its stated size and the end of its last section,
  // rounded up to the section alignment.
  std::uint64_t MappedSize() const;
};

// Nothing when the data is not an executable image: shorter than 64 bytes, no "MZ", no
// "PE\0\0" header inside the data, not marked executable, an optional header of neither form or
// a section table that does not lie inside the data.
std::optional<PeHeaders> ReadPeHeaders(std::span<const std::uint8_t> data);

}  // namespace hangar
