/*
 * Pins how an announcement text is cut into parts at a separator, up to a limit, and how its '#'
 * marks become CR LF line ends.
 */
#include "manager/services/announcement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hangar {
namespace {

using Parts = std::vector<std::string>;

TEST(AnnouncementTest, SplitsFromTheLeftCountingEmptyPartsButNotAFinalOne) {
  struct Case {
    const char* text;
    char separator;
    std::size_t limit;
    Parts parts;
  };
  // With limit 4, "t&h&l&b&x&y" stops after "b" and drops the rest, while a lone "&" gives one
  // empty part and "" gives none.
  for (const Case& c : {
           Case{"t&h&l&b", '&', 4, {"t", "h", "l", "b"}},
           Case{"t&h&l&b&x&y", '&', 4, {"t", "h", "l", "b"}},
           Case{"t&h&l&b&", '&', 4, {"t", "h", "l", "b"}},
           Case{"t&&l&b", '&', 4, {"t", "", "l", "b"}},
           Case{"t&h&", '&', 4, {"t", "h"}},
           Case{"&", '&', 4, {""}},
           Case{"", '&', 4, {}},
           Case{"a##b", '#', 99, {"a", "", "b"}},
       }) {
    EXPECT_EQ(SplitParts(c.text, c.separator, c.limit), c.parts) << c.text;
  }
}

TEST(AnnouncementTest, EveryLineEndsInCrLf) {
  EXPECT_EQ(NoticeLines("a##b"), "a\r\n\r\nb\r\n");
  EXPECT_EQ(NoticeLines("a#"), "a\r\n");
  EXPECT_EQ(NoticeLines(""), "");
}

}  // namespace
}  // namespace hangar
