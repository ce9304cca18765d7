#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/code_page.h"
#include "platform/native_path.h"
#include "plugins/game_directory.h"
#include "support/scoped_environment.h"
#include "support/shell_link_builder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

// The desktop is found through the XDG user-dirs file; the prefix's drive C: links to
// "../drive_c" like Wine makes it.
class ShortcutWorkingFolderTest : public ::testing::Test {
 protected:
  ShortcutWorkingFolderTest() {
    const fs::path home = temp_.native() / "home";
    temp_.WriteFile("config/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    fs::create_directories(home / ".wine/dosdevices");
    fs::create_directory_symlink("../drive_c", home / ".wine/dosdevices/c:");
    fs::create_directories(temp_.native() / "other/dosdevices");
    fs::create_directory_symlink(temp_.native() / "elsewhere",
                                 temp_.native() / "other/dosdevices/d:");
    environment_.Set("HOME", home.string())
        .Set("XDG_CONFIG_HOME", (temp_.native() / "config").string())
        .Set("WINEPREFIX", std::nullopt);
  }

  std::string WithShortcut(std::u16string_view working_folder) {
    temp_.WriteFile("home/桌面/坦克世界.lnk", testing::UnicodeLink(working_folder));
    return ShortcutWorkingFolder();
  }

  testing::TempFolder temp_;
  testing::ScopedEnvironment environment_;
};

TEST_F(ShortcutWorkingFolderTest, MapsWindowsFormThroughTheWinePrefix) {
  const std::string drive_c = AnsiPath(temp_.native() / "home/.wine/drive_c");
  EXPECT_EQ(WithShortcut(u"C:\\Games\\坦克世界"), drive_c + Ansi("/Games/坦克世界"));
  EXPECT_EQ(WithShortcut(u"c:\\x\\"), drive_c + "/x/");
  EXPECT_EQ(WithShortcut(u"C:"), drive_c);
  EXPECT_EQ(WithShortcut(u"D:\\x"), "D:\\x");
  EXPECT_EQ(WithShortcut(u"\\\\server\\share"), "\\\\server\\share");
  EXPECT_EQ(WithShortcut(u"/home/user/game"), "/home/user/game");

  environment_.Set("WINEPREFIX", (temp_.native() / "other").string());
  EXPECT_EQ(WithShortcut(u"D:\\x"), AnsiPath(temp_.native() / "elsewhere") + "/x");
  EXPECT_EQ(WithShortcut(u"C:\\x"), "C:\\x");
}

TEST_F(ShortcutWorkingFolderTest, GivesEmptyWithoutAShortcut) {
  EXPECT_EQ(ShortcutWorkingFolder(), "");
}

}  // namespace
}  // namespace hangar
