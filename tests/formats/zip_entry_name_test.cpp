/*
 * Checks which of several sources gives a zip entry its name, and how that name becomes ANSI text.
 * A Unicode path field that fits the stored name comes first, then the UTF-8 flag, then a trial
 * reading as UTF-8 for entries made on Unix or macOS, and otherwise the stored bytes stand. Small
 * builders put extra fields together byte by byte, and ExpectName runs each table row through
 * ReadZipEntryName. The exact flag turns false when the chosen name has no faithful GBK form.
 */
#include "formats/zip_entry_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/code_page.h"

namespace hangar {
namespace {

constexpr std::uint32_t kUtf8Flag = 0x800;
// The high byte of these values tells the system the entry was made on, which decides whether an
// unmarked name is tried as UTF-8. Zero, used in many rows, stands for MS-DOS.
constexpr std::uint32_t kUnix = 0x031E;
constexpr std::uint32_t kMac = 0x1314;
constexpr std::uint32_t kNtfs = 0x0B14;

// The CRC-32 check value: the CRC of "123456789".
const std::string kCheckName = "123456789";
constexpr std::uint32_t kCheckCrc = 0xCBF43926;

// Lowest byte first: LittleEndian(0x7075, 2) gives the bytes 75 70.
std::string LittleEndian(std::uint32_t value, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return bytes;
}

// The length counts the data alone, without the four bytes of id and length.
std::string ExtraBlock(std::uint16_t id, const std::string& data) {
  return LittleEndian(id, 2) + LittleEndian(static_cast<std::uint32_t>(data.size()), 2) + data;
}

// The defaults make a field that fits an entry stored as kCheckName; passing another CRC or
// version makes one that has to be ignored.
std::string UnicodePath(const std::string& utf8, std::uint32_t crc = kCheckCrc, char version = 1) {
  return ExtraBlock(0x7075, std::string(1, version) + LittleEndian(crc, 4) + utf8);
}

struct Case {
  const char* what;
  std::string stored_name;
  std::uint32_t flags = 0;
  std::uint32_t made_by = 0;
  std::string extra_field{};
  std::string ansi;
  bool exact = true;
};

void ExpectName(const Case& c) {
  const ZipEntryName name = ReadZipEntryName({.stored_name = c.stored_name,
                                              .flags = c.flags,
                                              .made_by = c.made_by,
                                              .extra_field = c.extra_field});
  EXPECT_EQ(name.ansi, c.ansi) << c.what;
  EXPECT_EQ(name.exact, c.exact) << c.what;
}

const std::string kChinese = "gui/中文目录/准星.txt";
// Has to stay below kChinese: strings at namespace scope in one source are initialised from top to
// bottom.
const std::string kGbkChinese = Ansi(kChinese);

TEST(ZipEntryNameTest, ConvertsNamesMarkedAsUtf8ToGbk) {
  // A fitting field wins over the flag, and a name ends at its first zero byte whichever source it
  // comes from.
  const Case cases[] = {
      {"unmarked: ANSI as it stands", kGbkChinese, 0, kNtfs, "", kGbkChinese},
      {"bit 11", kChinese, kUtf8Flag, kNtfs, "", kGbkChinese},
      {"bit 11, ASCII", "Files/a.txt", kUtf8Flag, 0, "", "Files/a.txt"},
      {"bit 11, up to a zero byte", std::string("a\0b", 3), kUtf8Flag, 0, "", "a"},
      {"unmarked, up to a zero byte", std::string("a\0b", 3), 0, 0, "", "a"},
      {"field with the stored name's CRC", kCheckName, 0, kUnix, UnicodePath(kChinese),
       kGbkChinese},
      {"field after another block", kCheckName, 0, 0,
       ExtraBlock(0x5455, std::string(5, '\x01')) + UnicodePath(kChinese), kGbkChinese},
      {"field before bit 11", kCheckName, kUtf8Flag, 0, UnicodePath(kChinese), kGbkChinese},
      {"field, up to a zero byte", kCheckName, 0, 0, UnicodePath(std::string("x\0y", 3)), "x"},
  };
  for (const Case& c : cases) ExpectName(c);
}

// The field describes the stored name it was written for; any doubt leaves the stored name.
TEST(ZipEntryNameTest, IgnoresAUnicodePathFieldThatDoesNotFit) {
  const std::string field = UnicodePath("field.txt");
  // The field needs five bytes before its name, one for the version and four for the CRC, so four
  // bytes are too few. A block that claims 255 bytes runs past the end and hides the good field
  // behind it. In the last row the flag still applies once the field is dropped.
  const Case cases[] = {
      {"CRC of another name", kGbkChinese, 0, 0, field, kGbkChinese},
      {"CRC one off", kCheckName, 0, 0, UnicodePath("field.txt", kCheckCrc + 1), kCheckName},
      {"version 2", kCheckName, 0, 0, UnicodePath("field.txt", kCheckCrc, 2), kCheckName},
      {"no room for version and CRC", kCheckName, 0, 0, ExtraBlock(0x7075, "\x01\x26\x39\xF4"),
       kCheckName},
      {"block longer than the field", kCheckName, 0, 0, field.substr(0, field.size() - 1),
       kCheckName},
      {"behind a block longer than the field", kCheckName, 0, 0,
       LittleEndian(0x5455, 2) + LittleEndian(255, 2) + field, kCheckName},
      {"CRC of another name, bit 11", kChinese, kUtf8Flag, 0, field, kGbkChinese},
  };
  for (const Case& c : cases) ExpectName(c);
}

// Unix and macOS archivers write their locale's bytes unmarked: UTF-8 where it reads as such,
// else the stored bytes. Windows archivers write the ANSI code page.
TEST(ZipEntryNameTest, ReadsUnmarkedNamesFromUnixAsUtf8WhenTheyAre) {
  const std::string utf8_korean = "Files/한.txt";
  // Without a mark, UTF-8 is only a guess. The Korean name therefore keeps its stored bytes and
  // still counts as exact, unlike the same name under the flag in the next test.
  const Case cases[] = {
      {"Unix, UTF-8", kChinese, 0, kUnix, "", kGbkChinese},
      {"macOS, UTF-8", kChinese, 0, kMac, "", kGbkChinese},
      {"Unix, GBK", kGbkChinese, 0, kUnix, "", kGbkChinese},
      {"Unix, UTF-8 without a GBK form", utf8_korean, 0, kUnix, "", utf8_korean},
      {"NTFS, UTF-8 bytes", kChinese, 0, kNtfs, "", kChinese},
      {"MS-DOS, UTF-8 bytes", kChinese, 0, 0, "", kChinese},
  };
  for (const Case& c : cases) ExpectName(c);
}

// Korean, an emoji, and a CJK extension A character that only GB18030's four-byte forms hold.
TEST(ZipEntryNameTest, MarksAUtf8NameThatGbkCannotHold) {
  for (const std::string name : {"Files/한.txt", "Files/😀.txt", "Files/㐀.txt", "中\xFF"}) {
    const ZipEntryName flagged = ReadZipEntryName({.stored_name = name, .flags = kUtf8Flag});
    EXPECT_FALSE(flagged.exact) << name;
    // The first three bytes are "Fil" or the whole of the first Chinese character, so they lie
    // before the part that cannot be converted.
    EXPECT_TRUE(flagged.ansi.starts_with(Ansi(name.substr(0, 3)))) << name;
    const std::string field = UnicodePath(name);
    // Falling back on the stored digits would give an exact name, so a false result shows that the
    // field was still the one taken.
    EXPECT_FALSE(ReadZipEntryName({.stored_name = kCheckName, .extra_field = field}).exact);
  }
  // GBK bytes under bit 11 are no UTF-8.
  EXPECT_FALSE(ReadZipEntryName({.stored_name = kGbkChinese, .flags = kUtf8Flag}).exact);
}

}  // namespace
}  // namespace hangar
