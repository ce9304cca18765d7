#include "common/ansi_text.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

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
  // Whether a byte is a trail byte depends on how many bytes of 0x80 or above come before it.
  EXPECT_EQ(FindText("\x81\x81<a", "<a"), 3u);
  EXPECT_EQ(FindText("\x81\x81\x81<a<a", "<a"), 6u);
  EXPECT_EQ(FindText("x\x81<\x81\x81<", "<"), 6u);
  EXPECT_EQ(FindText("\x81<<", "<", 2), 2u);
  EXPECT_EQ(FindText("ab" + kTrail5C + "cd", kTrail5C + "c"), 3u);
}

TEST(FindFirstOfTest, FindsTheFirstWholeCharacterOfTheSet) {
  EXPECT_EQ(FindFirstOf("ab&c<", "<&"), 3u);
  EXPECT_EQ(FindFirstOf("ab&c<", "<&", 4), 5u);
  EXPECT_EQ(FindFirstOf("abc", "<&"), 0u);
  EXPECT_EQ(FindFirstOf("\x81<\x81\x81&", "<&"), 5u);
  EXPECT_EQ(FindFirstOf("\x81\x81\x81<", "<&"), 0u);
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

TEST(SplitLinesTest, SplitsAtEveryLineFeedEvenAfterALoneLeadByte) {
  struct Case {
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"", {""}},
      {"a\r\n\nb", {"a\r", "", "b"}},
      {"a\n", {"a", ""}},
      {"k=x\x81\n[s]", {"k=x\x81", "[s]"}},
      {kTrail5C + "\n" + kTrail5D, {kTrail5C, kTrail5D}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.expected) << c.text;
}

TEST(IgnoringCaseTest, FoldsOnlyAsciiLetters) {
  struct Case {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"", "", true},
      {"Key_1", "kEY_1", true},
      {"key", "keys", false},
      {"@[", "`{", false},  // the bytes just beyond A and Z
      {"\x81\x41", "\x81\x41", true},
      {"\x81\x41", "\x81\x61", false},  // a trail byte is no letter
      {"\x81\x41", "\xA1\x41", false},
      {"x\x81", "X\x81", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(EqualsIgnoringCase(c.b, c.a), c.equal) << c.a << " " << c.b;
  }
  EXPECT_TRUE(StartsWithIgnoringCase("HTTP://x", "http://"));
  EXPECT_TRUE(StartsWithIgnoringCase("www.", "WWW."));
  EXPECT_FALSE(StartsWithIgnoringCase("ww", "www"));
  EXPECT_FALSE(StartsWithIgnoringCase("\x81\x61!", "\x81\x41"));
  EXPECT_FALSE(StartsWithIgnoringCase("\x81\x41", "\x81"));
}

TEST(TrimBlanksTest, TrimsTheGivenBlanksAndKeepsCharactersWhole) {
  struct Case {
    std::string text;
    BlankAfterLeadByte after_lead_byte;
    std::string expected;
  } cases[] = {
      {" \t a b \r\n", BlankAfterLeadByte::kKept, "a b \r\n"},
      {"  \t ", BlankAfterLeadByte::kKept, ""},
      {"", BlankAfterLeadByte::kTrimmed, ""},
      {" " + kTrail5C + " ", BlankAfterLeadByte::kKept, kTrail5C},
      {"x\x81 ", BlankAfterLeadByte::kKept, "x\x81 "},
      {"x\x81 \t", BlankAfterLeadByte::kKept, "x\x81 "},
      {"x\x81 \t", BlankAfterLeadByte::kTrimmed, "x\x81"},
      {"\x81 ", BlankAfterLeadByte::kTrimmed, "\x81"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text, " \t", c.after_lead_byte), c.expected) << c.text;
  }
}

TEST(CutToWholeCharactersTest, NeverSplitsADoubleByteCharacter) {
  struct Case {
    std::string text;
    std::size_t max_bytes;
    std::string expected;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"abc", 0, ""},
      {"a" + kTrail5C, 2, "a"},
      {"a" + kTrail5C, 3, "a" + kTrail5C},
      {"a\x81", 2, "a"},  // a lone lead byte at the end still needs room for two
      {"a\x81", 3, "a\x81"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutToWholeCharacters(c.text, c.max_bytes), c.expected)
        << c.text << " " << c.max_bytes;
  }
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
