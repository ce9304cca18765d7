#include "plugins/game_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "support/folder_link.h"
#include "support/game_layout_of.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

// The version names folders: one that climbs out would send every path outside the game.
TEST(GameLayoutTest, RefusesAVersionThatIsNotOnePlainFolderName) {
  for (const char* version : {"..\\..\\outside\\x", "../../outside/x", "..", "", "a\\b", "v:s"}) {
    EXPECT_FALSE(GameLayout::Of("C:\\G", version).has_value()) << version;
  }
  const GameLayout layout = LayoutOf("C:\\G", "0.9.19.0.2");
  EXPECT_EQ(layout.RegisterPath(), "C:\\G\\res_zelt\\0.9.19.0.2.xml");
  EXPECT_EQ(layout.ModsFolder(), "C:\\G\\res_mods\\0.9.19.0.2");
  EXPECT_EQ(layout.JournalPath(), "C:\\G\\res_zelt\\0.9.19.0.2\\journal");
}

TEST(GameLayoutTest, TellsSafeStoredNamesAndInstallTimes) {
  for (const std::string& name :
       std::vector<std::string>{"gui\\a.txt", "gui/a.txt", "a", Ansi("坦克\\瞄准镜.txt"),
                                "gui\\icon\\x", "gui\\COM0", "my.CONFIG", "%2E%2E"}) {
    EXPECT_TRUE(IsSafeStoredName(name)) << name;
  }
  for (const char* name :
       {"", "..", "gui\\..\\..\\x", "../x", "\\x", "/x", "C:\\x", "C:x", "gui\\a.txt:s", "gui\\CON",
        "gui\\con.d\\x", "nul.txt", "gui\\Com1.ini", "LPT9", "aux ", "gui\\a\tb", "a\nb"}) {
    EXPECT_FALSE(IsSafeStoredName(name)) << name;
  }
  for (const char* time : {"100000", "1215752191", "7"}) EXPECT_TRUE(IsInstallTime(time)) << time;
  for (const char* time : {"", "0123", "12a", "..\\..\\x", "-5", "12345678901"}) {
    EXPECT_FALSE(IsInstallTime(time)) << time;
  }
}

// A folder inside the game may be a link that leads anywhere: a path through it is refused, while
// a link that stays inside is followed.
TEST(GameLayoutTest, RefusesPathsWhoseFolderLeadsOutThroughALink) {
  testing::TempFolder root;
  const std::string game = root.ansi() + "\\game";
  const GameLayout layout = LayoutOf(game, "9.9");
  fs::create_directories(root.native() / "outside");
  fs::create_directories(root.native() / "game/res_mods/9.9/inside");
  fs::create_directories(root.native() / "game/res_zelt/9.9/backup");
  ASSERT_TRUE(
      testing::MakeFolderLink(root.native() / "game/res_mods/9.9/gui", root.native() / "outside"));
  ASSERT_TRUE(testing::MakeFolderLink(root.native() / "game/res_mods/9.9/alias",
                                      root.native() / "game/res_mods/9.9/inside"));
  ASSERT_TRUE(testing::MakeFolderLink(root.native() / "game/res_zelt/9.9/backup/123456",
                                      root.native() / "outside"));

  EXPECT_FALSE(layout.ModsFile("gui\\a.txt").has_value());
  EXPECT_FALSE(layout.ModsFile("gui\\deeper\\a.txt").has_value());
  EXPECT_FALSE(layout.ModsSubfolder("gui").has_value());
  EXPECT_EQ(layout.ModsFile("alias\\a.txt"), layout.ModsFolder() + "\\alias\\a.txt");
  EXPECT_EQ(layout.ModsFile("new\\a.txt"), layout.ModsFolder() + "\\new\\a.txt");
  EXPECT_FALSE(layout.BackupFolder("123456").has_value());
  EXPECT_FALSE(layout.BackupFile("123456", "a.txt").has_value());
  EXPECT_EQ(layout.BackupFile("654321", "gui\\a.txt"),
            layout.ZeltFolder() + "\\backup\\654321\\gui\\a.txt");
  EXPECT_FALSE(layout.BackupFile("..\\..", "a.txt").has_value());
  EXPECT_FALSE(layout.HashesPath("..\\x").has_value());

  EXPECT_EQ(layout.KeptPicture(layout.ZeltFolder() + "\\p.jpg"), layout.ZeltFolder() + "\\p.jpg");
  for (const std::string& image :
       {game + "\\res_zelt\\other\\p.jpg", game + "\\p.jpg",
        layout.ZeltFolder() + "\\..\\..\\p.jpg", layout.ZeltFolder() + "\\backup\\123456\\p.jpg"}) {
    EXPECT_FALSE(layout.KeptPicture(image).has_value()) << image;
  }
}

}  // namespace
}  // namespace hangar
