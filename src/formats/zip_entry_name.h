// The name of a ZIP entry as ANSI (GBK) text. Archivers on Windows write names in the ANSI code
// page; others write UTF-8 and say so by general-purpose flag bit 11 or by an Info-ZIP
// Unicode path extra field (0x7075). Such names are converted here, so that the files land
// under the names that wbpinfo lists and that the game looks for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hangar {

// The fields of an entry's central header that tell its name. Every member carries an
// initializer, so that a designated initializer may leave any out.
struct ZipNameFields {
  std::string_view stored_name{};  // the file name field, as it stands
  std::uint32_t flags = 0;         // general-purpose bit flag
  std::uint32_t made_by = 0;       // "version made by": the archiver's system in the high byte
  std::string_view extra_field{};  // the whole central extra field
};

struct ZipEntryName {
  std::string ansi;  // up to its first zero byte, with the archive's own separators
  // False when the archiver gave the name in UTF-8 and a character of it has no GBK form: `ansi`
  // then renders it as near as the code page allows, for messages only.
  bool exact = true;
};

// The Unicode path extra field counts when its version is 1 and its CRC-32 matches the stored
// name (else the stored name was changed after the field was written); then bit 11. A name
// neither marks is ANSI, except one from a Unix or macOS archiver that reads as UTF-8 with a GBK
// form: those archivers write the bytes of their locale, which is UTF-8 nowadays, unmarked.
ZipEntryName ReadZipEntryName(const ZipNameFields& fields);

}  // namespace hangar
