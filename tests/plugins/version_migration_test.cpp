#include "plugins/version_migration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/native_path.h"
#include "plugins/install_engine.h"
#include "plugins/integrity.h"
#include "plugins/plugin_register.h"
#include "plugins/uninstall_engine.h"
#include "support/faulty_plugin_files.h"
#include "support/file_tree.h"
#include "support/game_layout_of.h"
#include "support/package_spec.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using Tree = testing::FileTree;
using testing::FaultyPluginFiles;
using Files = std::vector<std::pair<std::string, std::string>>;

constexpr char kOld[] = "1.0";
constexpr char kNew[] = "2.0";

// Plug-ins A and B installed for the old version over its game files; plug-in C installed for the
// new version over its own.
class TwoVersions {
 public:
  TwoVersions() {
    Game(kOld, {{"gui/shared.txt", "old game"}, {"res/x.txt", "old game x"}});
    Game(kNew, {{"gui/shared.txt", "new game"}, {"keep/v2.txt", "new game v2"}});
    c_ = Install(kNew, "C", {{"gui/c.txt", "C"}, {"keep/v2.txt", "C"}});
    a_ = Install(kOld, "A", {{"gui/shared.txt", "A"}, {"gui/a.txt", "A"}, {"res/x.txt", "A"}});
    b_ = Install(kOld, "B", {{"gui/shared.txt", "B"}, {"gui/b.txt", "B"}, {"keep/v2.txt", "B"}});
  }

  void Game(const char* version, const Files& files) const {
    for (const auto& [name, content] : files) {
      root_.WriteFile(fs::path("game/res_mods") / version / name, content);
    }
  }
  std::string Install(const char* version, const std::string& name, const Files& files) const {
    const fs::path unpack = "unpack-" + name;
    testing::PackageSpec spec = testing::SpecOfFiles(files);
    spec.picture = "picture " + name;
    testing::WriteUnpacked(root_, unpack, spec);
    const InstallResult result =
        InstallPlugin({game_, version, JoinPath(root_.ansi(), AnsiPath(unpack)), name, "1", "me"});
    EXPECT_TRUE(result.ok);
    return result.install_time;
  }
  Tree Mods(const char* version) const {
    return testing::ReadFileTree(root_.native() / "game/res_mods" / version, false);
  }
  std::vector<PluginRecord> Records(const char* version) const {
    return ReadRegisterRecords(LayoutOf(game_, version).RegisterPath());
  }

  testing::TempFolder root_;
  const std::string game_ = root_.ansi() + "\\game";
  std::string a_, b_, c_;
};

TEST(VersionMigrationTest, MovesThePluginsOverTheNewVersionsFiles) {
  TwoVersions game;

  const MigrationResult result = MigratePlugins(game.game_, kOld, kNew);

  ASSERT_TRUE(result.ok) << (result.problems.empty() ? "" : result.problems[0]);
  EXPECT_EQ(result.moved, 2);
  EXPECT_TRUE(game.Records(kOld).empty());
  const std::vector<PluginRecord> records = game.Records(kNew);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].install_time, game.c_);
  EXPECT_EQ(records[1].install_time, game.a_);
  EXPECT_EQ(records[2].name, "B");
  EXPECT_EQ(records[2].image, LayoutOf(game.game_, kNew).ZeltFolder() + "\\B.jpg");
  EXPECT_EQ(ReadWholeFile(records[2].image), "picture B");
  EXPECT_EQ(game.Mods(kNew), (Tree{{"gui/shared.txt", "B"},
                                   {"gui/a.txt", "A"},
                                   {"gui/b.txt", "B"},
                                   {"gui/c.txt", "C"},
                                   {"res/x.txt", "A"},
                                   {"keep/v2.txt", "B"}}));
  // The old version keeps only its own files, those the plug-ins had overwritten put back.
  EXPECT_EQ(game.Mods(kOld), (Tree{{"gui/shared.txt", "old game"}, {"res/x.txt", "old game x"}}));
  const InstalledFilesCheck checks = CheckInstalledFiles(LayoutOf(game.game_, kNew));
  ASSERT_EQ(checks.status, InstalledFilesCheck::Status::kChecked);
  for (const RecordIntegrity& check : checks.checks) {
    EXPECT_TRUE(check.checked && check.damaged.empty()) << check.name;
  }

  // The moved plug-ins lie over the new version's files as if installed there.
  ASSERT_EQ(UninstallPlugin(LayoutOf(game.game_, kNew), game.b_).status, UninstallStatus::kRemoved);
  ASSERT_EQ(UninstallPlugin(LayoutOf(game.game_, kNew), game.a_).status, UninstallStatus::kRemoved);
  ASSERT_EQ(UninstallPlugin(LayoutOf(game.game_, kNew), game.c_).status, UninstallStatus::kRemoved);
  EXPECT_EQ(game.Mods(kNew),
            (Tree{{"gui/shared.txt", "new game"}, {"keep/v2.txt", "new game v2"}}));
}

TEST(VersionMigrationTest, AFailureAtAnyStepLeavesBothVersionsAsTheyWere) {
  for (int at = 1;; ++at) {
    TwoVersions game;
    const Tree before = testing::ReadFileTree(game.root_.native() / "game", true);
    FaultyPluginFiles files(at, FaultyPluginFiles::Fault::kOneFails);

    const MigrationResult result = MigratePlugins(game.game_, kOld, kNew, {}, files);

    if (!files.Reached()) {
      ASSERT_TRUE(result.ok);
      break;
    }
    SCOPED_TRACE("failing step " + std::to_string(at));
    // Removing what is left of the old version is past the point of no return.
    if (result.ok) continue;
    EXPECT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(testing::ReadFileTree(game.root_.native() / "game", true), before);
  }
}

TEST(VersionMigrationTest, RefusesVersionsThatAreNoFolderNamesOrTheSame) {
  TwoVersions game;
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {kOld, kOld}, {"..", kNew}, {kOld, "a\\b"}}) {
    EXPECT_FALSE(MigratePlugins(game.game_, from, to).ok) << from << " " << to;
  }
  EXPECT_EQ(RecordCount(LayoutOf(game.game_, kOld)), 2);
}

}  // namespace
}  // namespace hangar
