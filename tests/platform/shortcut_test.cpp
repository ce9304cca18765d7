/*
 * Writes shortcuts into a fresh folder and checks the working folder that
 * ReadShortcutWorkingFolder takes from them. Both the UTF-16 and the ANSI form of a link must come
 * back as text in the ANSI code page. Whatever gives no folder ends in an empty string, not in an
 * error.
 */
#include "platform/shortcut.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/code_page.h"
#include "platform/native_path.h"
#include "support/shell_link_builder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::AnsiLink;
using testing::LinkHeader;
using testing::UnicodeLink;

class ShortcutTest : public ::testing::Test {
 protected:
  std::string Write(const fs::path& name, const std::string& bytes) {
    temp_.WriteFile(name, bytes);
    return AnsiPath(temp_.native() / name);
  }

  testing::TempFolder temp_;
};

TEST_F(ShortcutTest, ReadsTheWorkingFolderAsAnsi) {
  EXPECT_EQ(
      ReadShortcutWorkingFolder(Write(u8"坦克世界.lnk", UnicodeLink(u"F:\\游戏\\World_of_Tanks"))),
      Ansi("F:\\游戏\\World_of_Tanks"));
  EXPECT_EQ(ReadShortcutWorkingFolder(Write("ansi.lnk", AnsiLink(Ansi("F:\\游戏\\閈")))),
            Ansi("F:\\游戏\\閈"));
}

TEST_F(ShortcutTest, ReadsAWorkingFolderPastMaxPath) {
  // "F:\", three parts of 100 and two separators make 3 + 100 + 1 + 100 + 1 + 100 = 305
  // characters. That is past the 260 of MAX_PATH, where a buffer of that size would cut the folder
  // short.
  const std::u16string part(100, u'x');
  const std::u16string folder = u"F:\\" + part + u"\\" + part + u"\\" + part;
  EXPECT_EQ(ReadShortcutWorkingFolder(Write("long.lnk", UnicodeLink(folder))),
            std::string(folder.begin(), folder.end()));
}

TEST_F(ShortcutTest, GivesEmptyForMissingBrokenOrFolderlessShortcuts) {
  EXPECT_EQ(ReadShortcutWorkingFolder(temp_.ansi() + "\\missing.lnk"), "");
  EXPECT_EQ(ReadShortcutWorkingFolder(""), "");
  EXPECT_EQ(ReadShortcutWorkingFolder(Write("junk.lnk", "not a shortcut")), "");
  EXPECT_EQ(ReadShortcutWorkingFolder(Write("none.lnk", LinkHeader(0) + std::string(4, '\0'))), "");
}

}  // namespace
}  // namespace hangar
