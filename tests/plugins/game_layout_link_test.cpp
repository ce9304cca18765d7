/*
 * Builds a small game folder on disk with real folder links and asks GameLayout for paths through
 * them. The answer is a path when the folders on the way stay where they belong, and nothing when
 * a link or a ".." leads out. Mods, backups and pictures are each tried with a link to the
 * outside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plugins/game_layout.h"
#include "support/folder_link.h"
#include "support/game_layout_of.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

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
  // The folder "deeper" does not exist, so the link has to be noticed on a part of the path above
  // it.
  EXPECT_FALSE(layout.ModsFile("gui\\deeper\\a.txt").has_value());
  EXPECT_FALSE(layout.ModsSubfolder("gui").has_value());
  // The answer keeps the link's own name, not that of its target. The folder "new" in the next
  // check does not exist yet, and its path is given all the same.
  EXPECT_EQ(layout.ModsFile("alias\\a.txt"), layout.ModsFolder() + "\\alias\\a.txt");
  EXPECT_EQ(layout.ModsFile("new\\a.txt"), layout.ModsFolder() + "\\new\\a.txt");
  EXPECT_FALSE(layout.BackupFolder("123456").has_value());
  EXPECT_FALSE(layout.BackupFile("123456", "a.txt").has_value());
  EXPECT_EQ(layout.BackupFile("654321", "gui\\a.txt"),
            layout.ZeltFolder() + "\\backup\\654321\\gui\\a.txt");
  EXPECT_FALSE(layout.BackupFile("..\\..", "a.txt").has_value());
  EXPECT_FALSE(layout.HashesPath("..\\x").has_value());

  EXPECT_EQ(layout.KeptPicture(layout.ZeltFolder() + "\\p.jpg"), layout.ZeltFolder() + "\\p.jpg");
  // Four places a picture is not kept from: a folder beside the version's own, the game folder,
  // the game folder again by two steps up from res_zelt\9.9, and a backup folder that is a link.
  for (const std::string& image :
       {game + "\\res_zelt\\other\\p.jpg", game + "\\p.jpg",
        layout.ZeltFolder() + "\\..\\..\\p.jpg", layout.ZeltFolder() + "\\backup\\123456\\p.jpg"}) {
    EXPECT_FALSE(layout.KeptPicture(image).has_value()) << image;
  }
}

}  // namespace
}  // namespace hangar
