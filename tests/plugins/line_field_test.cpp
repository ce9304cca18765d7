#include "plugins/line_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "platform/code_page.h"

namespace hangar {
namespace {

// Each name, escaped between two others on a line split at its tabs, comes back byte for byte.
TEST(LineFieldTest, AnyNameSurvivesAsOneFieldOfALine) {
  const std::string names[] = {
      "gui\\a.swf",
      Ansi("中文\\准星.dds"),
      "tab\there, line\nbreak, 100%",
      "ends in half a character \xF7",
      "\x81",
      "pairs \xBC\xBC then half \xBC",
  };
  for (const std::string& name : names) {
    const std::vector<std::string> fields = SplitText("a\t" + EscapeField(name) + "\tz", '\t');
    ASSERT_EQ(fields.size(), 3u) << name;
    EXPECT_EQ(UnescapeField(fields[1]), name);
    EXPECT_EQ(fields[2], "z") << name;
  }
}

TEST(LineFieldTest, AMalformedCodeIsRefused) {
  for (const char* text : {"%", "%4", "%4G", "a%zz"}) EXPECT_EQ(UnescapeField(text), std::nullopt);
}

}  // namespace
}  // namespace hangar
