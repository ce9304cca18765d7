#include <gtest/gtest.h>

#include <string>

#include "common/path_text.h"

namespace hangar {
namespace {

// "閈" is E9 5C in GBK: its trail byte is a "\" that is no separator.
const std::string kTrail5C = "\xE9\x5C";

TEST(NativePathTest, RelativeNamesThatLeaveTheirFolderAreUnsafe) {
  const std::pair<std::string, bool> cases[] = {
      {"gui\\flash\\a.swf", false},
      {"a/b", false},
      {kTrail5C + "\\x", false},
      {"..\\..\\x.dll", true},
      {"a/../b", true},
      {"\\x", true},
      {"/x", true},
      {"C:\\x", true},
      {"C:x", true},
      {"..a\\b..", false},
  };
  for (const auto& [name, unsafe] : cases) EXPECT_EQ(IsUnsafeRelativePath(name), unsafe) << name;
}

TEST(NativePathTest, JoinsWithOneSeparator) {
  EXPECT_EQ(JoinPath("C:\\g", "x"), "C:\\g\\x");
  EXPECT_EQ(JoinPath("C:\\g\\", "x"), "C:\\g\\x");
  EXPECT_EQ(JoinPath("/tmp/", "x"), "/tmp/x");
  // The trail byte of the last character is not a separator.
  EXPECT_EQ(JoinPath("a" + kTrail5C, "x"), "a" + kTrail5C + "\\x");
}

TEST(NativePathTest, PlainFolderNames) {
  const std::pair<std::string, bool> cases[] = {
      {"0.9.19.0.2", true}, {kTrail5C, true}, {"", false},      {".", false},      {"..", false},
      {"a\\b", false},      {"a/b", false},   {"C:", false},    {"a*", false},     {"a\r\n", false},
      {"a ", false},        {"a.", false},    {"a\xE9", false}, {"<html>", false},
  };
  for (const auto& [name, plain] : cases) EXPECT_EQ(IsPlainFolderName(name), plain) << name;
}

}  // namespace
}  // namespace hangar
