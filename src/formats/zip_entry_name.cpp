#include "formats/zip_entry_name.h"

#include <optional>
#include <utility>

#include "common/ansi_text.h"
#include "common/crc32.h"
#include "formats/zip_extra_field.h"
#include "platform/code_page.h"

namespace hangar {

namespace {

constexpr std::uint32_t kUtf8NameFlag = 1u << 11;
constexpr std::uint16_t kUnicodePathField = 0x7075;
constexpr char kUnicodePathVersion = 1;
// The version byte and the CRC-32 of the stored name come before the UTF-8 name.
constexpr std::size_t kUnicodePathHeader = 5;
// Hosts of "version made by" whose archivers write names in the locale's encoding.
constexpr std::uint32_t kUnixHost = 3;
constexpr std::uint32_t kMacHost = 19;

// The UTF-8 name of the first Unicode path field, when that field is usable.
std::optional<std::string_view> UnicodePath(std::string_view extra_field,
                                            std::string_view stored_name) {
  const std::optional<std::string_view> data = FindZipExtraBlock(extra_field, kUnicodePathField);
  if (!data || data->size() < kUnicodePathHeader || (*data)[0] != kUnicodePathVersion ||
      ReadLittleEndian(*data, 1, 4) != Crc32(stored_name)) {
    return std::nullopt;
  }
  return data->substr(kUnicodePathHeader);
}

// Every character is one of GBK: a lead byte from 0x81 to 0xFE, a trail byte from 0x40 to 0xFE
// other than 0x7F. GB18030's four-byte forms, which the conversion gives for the characters
// GBK lacks, have a digit for their second byte.
bool IsGbkText(std::string_view ansi) {
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    if (!IsLeadByte(ansi[i])) continue;
    if (i + 1 == ansi.size()) return false;
    const auto lead = static_cast<unsigned char>(ansi[i]);
    const auto trail = static_cast<unsigned char>(ansi[++i]);
    if (lead == 0x80 || lead == 0xFF || trail < 0x40 || trail == 0x7F || trail == 0xFF) {
      return false;
    }
  }
  return true;
}

// The GBK form of a UTF-8 text; none when a character has no GBK form or the text is no UTF-8.
std::optional<std::string> GbkForm(std::string_view utf8) {
  std::string ansi = Utf8ToAnsi(utf8);
  // The conversion carries over what it cannot convert; a text that is no UTF-8 throughout does
  // not come back unchanged.
  if (!IsGbkText(ansi) || AnsiToUtf8(ansi) != utf8) return std::nullopt;
  return ansi;
}

ZipEntryName FromUtf8(std::string_view utf8) {
  const std::string name = TextUntilNul(utf8);
  if (std::optional<std::string> ansi = GbkForm(name)) return {.ansi = std::move(*ansi)};
  return {.ansi = Utf8ToAnsi(name), .exact = false};
}

bool MadeOnUnixOrMac(std::uint32_t made_by) {
  const std::uint32_t host = made_by >> 8;
  return host == kUnixHost || host == kMacHost;
}

}  // namespace

ZipEntryName ReadZipEntryName(const ZipNameFields& fields) {
  if (const std::optional<std::string_view> unicode_path =
          UnicodePath(fields.extra_field, fields.stored_name)) {
    return FromUtf8(*unicode_path);
  }
  if ((fields.flags & kUtf8NameFlag) != 0) return FromUtf8(fields.stored_name);
  std::string stored = TextUntilNul(fields.stored_name);
  if (MadeOnUnixOrMac(fields.made_by)) {
    if (std::optional<std::string> ansi = GbkForm(stored)) return {.ansi = std::move(*ansi)};
  }
  return {.ansi = std::move(stored)};
}

}  // namespace hangar
