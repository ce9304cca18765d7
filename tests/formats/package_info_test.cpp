/*
 * Checks how package description text is cut into its five fields. One test writes a spec out
 * through the support code and reads it back; the other feeds ReadPackageInfo hand-written text
 * whose markers are missing, repeated or out of order. Both compare lists in the one order that
 * Fields sets.
 */
#include "formats/package_info.h"

#include <gtest/gtest.h>

#include "support/package_spec.h"

namespace hangar {
namespace {

// GBK characters whose second byte is "\" (E9 5C) and "]" (81 5D).
const std::string kTrail5C = "\xE9\x5C";
const std::string kTrail5D = "\x81\x5D";

// ASCII text as UTF-16 (little endian) with its byte-order mark.
std::string Utf16(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  // The braced pair appends the zero high byte too; the literal "\0" would append nothing, since
  // it ends at its first zero.
  for (const char c : ascii) bytes += {c, '\0'};
  return bytes;
}

std::vector<std::string> Fields(const PackageInfo& info) {
  return {info.name, info.version, info.author, info.url, info.summary};
}

TEST(ReadPackageInfoTest, ReadsTheFiveFieldsOfAWrittenPackage) {
  const testing::PackageSpec spec = {
      .name = "\xD4\xF6\xC7\xBF" + kTrail5C,
      .version = "1.0 beta",
      .author = "a & b",
      .url = "http://example.com/?a=1&b=2",
      .summary = "line 1\r\n  line 2 " + kTrail5D,
      .file_list = {"gui\\x.swf"},
  };

  EXPECT_EQ(
      Fields(ReadPackageInfo(testing::WbpInfoText(spec))),
      (std::vector<std::string>{spec.name, spec.version, spec.author, spec.url, spec.summary}));
}

TEST(ReadPackageInfoTest, CutsEachFieldOnItsOwnByTheMarkerRules) {
  const std::string rest =
      "<Version>v</Version><Author>au</Author><Url><![CDATA[u]]></Url>"
      "<Summary><![CDATA[s]]></Summary>";
  // A closing marker ahead of the opening one empties that field alone: the second case loses its
  // name but keeps v, au, u and s. The length 15 keeps the zero byte behind the 14 characters of
  // the name element, and the fields after it are expected empty.
  struct Case {
    std::string text;
    std::vector<std::string> fields;
  } cases[] = {
      {"<Name>A</Name><Name>B</Name>" + rest, {"A", "v", "au", "u", "s"}},
      {"</Name><Name>A</Name>" + rest, {"", "v", "au", "u", "s"}},
      {"<Name>A" + rest, {"", "v", "au", "u", "s"}},
      {"<Name>&amp;</Name><Url> <![CDATA[u]]></Url>", {"&amp;", "", "", "", ""}},
      {"<Summary><![CDATA[x" + kTrail5D + "]></Summary><Name>n</Name>", {"n", "", "", "", ""}},
      {std::string("<Name>A</Name>\0", 15) + rest, {"A", "", "", "", ""}},
      {Utf16("<Name>A</Name>" + rest), {"", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fields(ReadPackageInfo(c.text)), c.fields) << c.text;
  }
}

}  // namespace
}  // namespace hangar
