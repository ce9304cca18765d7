#include "support/shell_link_builder.h"

namespace hangar::testing {

namespace {

constexpr std::uint32_t kHasWorkingDir = 0x10;
constexpr std::uint32_t kIsUnicode = 0x80;

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string LinkHeader(std::uint32_t flags) {
  std::string bytes;
  AppendLittleEndian(bytes, 0x4C, 4);
  bytes += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
  AppendLittleEndian(bytes, flags, 4);
  bytes += std::string(4 + 3 * 8 + 4 + 4, '\0');  // attributes, times, size, icon index
  AppendLittleEndian(bytes, 1, 4);                // shown normally
  bytes += std::string(2 + 2 + 4 + 4, '\0');      // hot key, reserved
  return bytes;
}

std::string UnicodeLink(std::u16string_view working_folder) {
  std::string bytes = LinkHeader(kHasWorkingDir | kIsUnicode);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(working_folder.size()), 2);
  for (char16_t c : working_folder) AppendLittleEndian(bytes, c, 2);
  return bytes + std::string(4, '\0');
}

std::string AnsiLink(const std::string& working_folder) {
  std::string bytes = LinkHeader(kHasWorkingDir);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(working_folder.size()), 2);
  return bytes + working_folder + std::string(4, '\0');
}

}  // namespace hangar::testing
