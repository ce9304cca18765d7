// Game folders whose paths reach and pass the length where Windows paths take the long form, with
// and without a folder of the plug-in's that was later made a link out of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "platform/file_ops.h"
#include "platform/folder_tree.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "plugins/install_engine.h"
#include "plugins/integrity.h"
#include "plugins/uninstall_engine.h"
#include "plugins/version_migration.h"
#include "support/folder_link.h"
#include "support/game_layout_of.h"
#include "support/package_spec.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

constexpr char kOld[] = "1.0";
constexpr char kNew[] = "2.0";
const std::string kDeepFile = std::string(60, 'd') + "\\" + std::string(60, 'e') + "\\a.txt";
const std::string kLinkedFolder = "linked\\" + std::string(50, 'f');
const std::string kLinkedFile = kLinkedFolder + "\\a.txt";

struct GameFolderCase {
  std::size_t length;  // of the game folder's path
  bool linked;         // whether the plug-in's folder "linked" leads out of the game
};

std::string PrintCase(const ::testing::TestParamInfo<GameFolderCase>& info) {
  return std::to_string(info.param.length) + (info.param.linked ? "_linked" : "");
}

// `root` followed by folders of at most 100 characters, to `length` characters in all.
std::string FolderOfLength(std::string root, std::size_t length) {
  while (length - root.size() > 101) root += "\\" + std::string(50, 'g');
  return root + "\\" + std::string(length - root.size() - 1, 'h');
}

// A plug-in installed for the old version over one of the game's files, with files deeper than
// the long form's limit even in the shortest game folder. In the linked case its folder "linked"
// is then replaced by a link to a folder outside the game, holding a player's file of that name.
class LongGameFolderTest : public ::testing::TestWithParam<GameFolderCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateFolders(ParentFolder(Mods(kOld, "gui\\shared.txt"))));
    ASSERT_TRUE(WriteFileReplacing(Mods(kOld, "gui\\shared.txt"), "game"));
    testing::PackageSpec spec = testing::SpecOfFiles({{"gui/shared.txt", "A"},
                                                      {"gui/a.txt", "A"},
                                                      {ReplaceAll(kDeepFile, "\\", "/"), "A"},
                                                      {ReplaceAll(kLinkedFile, "\\", "/"), "A"}});
    testing::WriteUnpacked(root_, "unpack", spec);
    const InstallResult result =
        InstallPlugin({game_, kOld, root_.ansi() + "\\unpack", "A", "1", "me"});
    ASSERT_TRUE(result.ok) << (result.problems.empty() ? ""
                                                       : InstallProblemText(result.problems[0]));
    install_time_ = result.install_time;
    if (GetParam().linked) LinkOut();
  }

  void LinkOut() {
    root_.WriteFile(fs::path("outside") / std::string(50, 'f') / "a.txt", "player");
    ASSERT_TRUE(RemoveTree(Mods(kOld, "linked")));
    ASSERT_TRUE(
        testing::MakeFolderLink(NativePath(Mods(kOld, "linked")), root_.native() / "outside"));
  }

  std::string Mods(const char* version, const std::string& name) const {
    return LayoutOf(game_, version).ModsFolder() + "\\" + name;
  }
  std::string Content(const std::string& path) const {
    return ReadWholeFile(path).value_or("<none>");
  }
  std::string Outside() const {
    return Content(root_.ansi() + "\\outside\\" + std::string(50, 'f') + "\\a.txt");
  }

  testing::TempFolder root_;
  const std::string game_ = FolderOfLength(root_.ansi() + "\\game", GetParam().length);
  std::string install_time_;
};

TEST_P(LongGameFolderTest, UninstallRemovesTheFilesAndLeavesThePlayersOwn) {
  const UninstallResult result = UninstallPlugin(LayoutOf(game_, kOld), install_time_);

  EXPECT_EQ(result.status, UninstallStatus::kRemoved);
  EXPECT_EQ(result.files_restored, 1);
  EXPECT_EQ(result.files_skipped, GetParam().linked ? 1 : 0);
  EXPECT_EQ(result.files_deleted, GetParam().linked ? 2 : 3);
  EXPECT_EQ(Content(Mods(kOld, "gui\\shared.txt")), "game");
  for (const std::string& name : {std::string("gui\\a.txt"), kDeepFile}) {
    EXPECT_FALSE(PathExists(Mods(kOld, name))) << name;
  }
  EXPECT_EQ(Content(Mods(kOld, kLinkedFile)), GetParam().linked ? "player" : "<none>");
  EXPECT_EQ(Outside(), GetParam().linked ? "player" : "<none>");
}

TEST_P(LongGameFolderTest, VerifyFindsAChangedFile) {
  ASSERT_TRUE(WriteFileReplacing(Mods(kOld, kDeepFile), "changed"));

  const InstalledFilesCheck check = CheckInstalledFiles(LayoutOf(game_, kOld));

  ASSERT_EQ(check.status, InstalledFilesCheck::Status::kChecked);
  ASSERT_EQ(check.checks.size(), 1u);
  EXPECT_TRUE(check.checks[0].checked);
  EXPECT_EQ(check.checks[0].damaged,
            std::vector<DamagedFile>({{kDeepFile, DamagedFile::Damage::kChanged}}));
  EXPECT_EQ(Outside(), GetParam().linked ? "player" : "<none>");
}

TEST_P(LongGameFolderTest, MigrateMovesTheFilesAndLeavesThePlayersOwn) {
  const MigrationResult result = MigratePlugins(game_, kOld, kNew);

  ASSERT_TRUE(result.ok) << (result.problems.empty() ? ""
                                                     : MigrationProblemText(result.problems[0]));
  EXPECT_EQ(result.moved, 1);
  EXPECT_EQ(Content(Mods(kOld, "gui\\shared.txt")), "game");
  for (const std::string& name :
       {std::string("gui\\shared.txt"), std::string("gui\\a.txt"), kDeepFile}) {
    EXPECT_EQ(Content(Mods(kNew, name)), "A") << name;
    EXPECT_FALSE(name != "gui\\shared.txt" && PathExists(Mods(kOld, name))) << name;
  }
  EXPECT_EQ(Content(Mods(kNew, kLinkedFile)), GetParam().linked ? "<none>" : "A");
  EXPECT_EQ(Outside(), GetParam().linked ? "player" : "<none>");
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongGameFolderTest,
                         ::testing::Values(GameFolderCase{200, false}, GameFolderCase{260, false},
                                           GameFolderCase{320, false}, GameFolderCase{200, true},
                                           GameFolderCase{260, true}, GameFolderCase{320, true}),
                         PrintCase);

}  // namespace
}  // namespace hangar
