#include "common/ansi_text.h"

#include <gtest/gtest.h>

namespace hangar {
namespace {

// In GBK "閈" is E9 5C (trail byte "\") and "乚" is 81 5D (trail byte "]").
const std::string kTrail5C = "\xE9\x5C";
const std::string kTrail5D = "\x81\x5D";

TEST(FindTextTest, CountsFromOneAndStepsOverDoubleByteCharacters) {
  EXPECT_EQ(FindText("abcabc", "c"), 3u);
  EXPECT_EQ(FindText("abcabc", "c", 4), 6u);
  EXPECT_EQ(FindText("abc", "x"), 0u);
  EXPECT_EQ(FindText("a" + kTrail5C + "\\", "\\"), 4u);
  EXPECT_EQ(FindText(kTrail5D + "]>", "]]>"), 0u);
  EXPECT_EQ(FindText("ab\xCA", "x"), 0u);
}

TEST(CutBetweenMarkersTest, FollowsTheMarkerRules) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"<Name>A</Name><Name>B</Name>", "A"},
      {"</Name><Name>A</Name>", ""},
      {"<Name>A", ""},
      {"<Name></Name>", ""},
      {"x<Name>&amp;</Name>", "&amp;"},
      {"<Name>" + kTrail5C + "</Name>", kTrail5C},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutBetweenMarkers(c.text, "<Name>", "</Name>"), c.expected) << c.text;
  }
  const std::string summary = "<Summary><![CDATA[x" + kTrail5D + "]></Summary>";
  EXPECT_EQ(CutBetweenMarkers(summary, "<Summary><![CDATA[", "]]></Summary>"), "");
}

TEST(SplitTextTest, KeepsEmptyPartsAndDoubleByteCharacters) {
  EXPECT_EQ(SplitText("a##b", '#'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitText("", '/'), (std::vector<std::string>{""}));
  EXPECT_EQ(SplitText("a" + kTrail5C + "b\\c", '\\'),
            (std::vector<std::string>{"a" + kTrail5C + "b", "c"}));
}

TEST(ConversionTest, RoundTripsChineseAndKeepsUndecodableBytes) {
  const std::string ansi = Ansi("安装完成");
  EXPECT_EQ(ansi, "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9");
  EXPECT_EQ(AnsiToUtf8(ansi), "安装完成");
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8("a\xFF"
                                  "b")),
            "a\xFF"
            "b");
}

TEST(SplitCommandLineTest, SplitsLikeTheInstaller) {
  struct Case {
    std::string raw;
    std::vector<std::string> expected;
  } cases[] = {
      {"modsetup.exe", {}},
      {"\"C:\\a b\\modsetup.exe\" \"C:\\x y.wbp\" extra", {"C:\\x y.wbp", "extra"}},
      {"modsetup.exe C:\\x y.wbp", {"C:\\x", "y.wbp"}},
      {"modsetup.exe \"\"", {""}},
      {"modsetup.exe a\"b c\"", {"a", "b c"}},
      {"modsetup.exe \t" + kTrail5C + "x", {kTrail5C + "x"}},
      {"modsetup.exe \x81\x20z", {"\x81\x20z"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.raw), c.expected) << c.raw;
}

}  // namespace
}  // namespace hangar
