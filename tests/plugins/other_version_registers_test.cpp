/*
 * Checks how plug-in records kept for game versions other than the current one are counted and put
 * into words for the player. The test writes registers into a temporary game folder, counts them
 * with OtherVersionRecordCounts and hands that result on to OtherVersionsNotice.
 */
#include "plugins/other_version_registers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

// With 0 records the root element is still written, which gives a register that is well formed but
// empty.
std::string RegisterWith(int records) {
  std::string text = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<zeltList>";
  for (int i = 1; i <= records; ++i) {
    text += "<Package InstallTime=\"10000" + std::to_string(i) +
            "\"><Name>a</Name><image></image><Version>1</Version><Author>b</Author>"
            "<FileList></FileList></Package>";
  }
  return text + "</zeltList>";
}

TEST(OtherVersionRegistersTest, CountsTheRecordsOfEveryOtherVersion) {
  const testing::TempFolder game;
  game.WriteFile("res_zelt/0.9.19.0.2.xml", RegisterWith(3));
  game.WriteFile("res_zelt/0.9.18.XML", RegisterWith(1));
  game.WriteFile("res_zelt/0.9.20.xml", RegisterWith(2));  // the current one
  // A version whose register holds no records is left out of the result, not listed with a 0.
  game.WriteFile("res_zelt/0.9.17.xml", RegisterWith(0));
  game.WriteFile("res_zelt/notes.txt", "x");
  game.WriteFile("res_zelt/0.9.19.0.2/picture.jpg", "jpeg");

  const std::vector<VersionRecordCount> others = OtherVersionRecordCounts(game.ansi(), "0.9.20");
  // Neither the text file nor the version's own folder adds an entry, and 0.9.18 comes first
  // although it was written second.
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(others[0].version, "0.9.18");
  EXPECT_EQ(others[0].records, 1);
  EXPECT_EQ(others[1].version, "0.9.19.0.2");
  EXPECT_EQ(others[1].records, 3);
  EXPECT_EQ(
      OtherVersionsNotice("0.9.20", others),
      Ansi("当前版本 0.9.20 没有插件记录；版本 0.9.18 有 1 个插件，版本 0.9.19.0.2 有 3 个插件"));

  // A missing game folder and an empty path both give an empty list, and an empty list gives an
  // empty notice.
  EXPECT_TRUE(OtherVersionRecordCounts(game.ansi() + "\\missing", "0.9.20").empty());
  EXPECT_TRUE(OtherVersionRecordCounts("", "0.9.20").empty());
  EXPECT_EQ(OtherVersionsNotice("0.9.20", {}), "");
}

}  // namespace
}  // namespace hangar
