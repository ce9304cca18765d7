#include "plugins/version_migration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/path_text.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "plugins/install_engine.h"
#include "plugins/integrity.h"
#include "plugins/interrupted_change.h"
#include "plugins/plugin_register.h"
#include "plugins/register_session.h"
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
  Tree Whole() const { return testing::ReadFileTree(root_.native() / "game", true); }

  // The plug-ins are in the new version, over its files, and nothing of them is left in the old.
  void ExpectMoved() const {
    EXPECT_TRUE(Records(kOld).empty());
    std::vector<std::string> names;
    for (const PluginRecord& record : Records(kNew)) names.push_back(record.name);
    EXPECT_EQ(names, (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(Mods(kNew), kMoved);
    EXPECT_EQ(Mods(kOld), kOldGame);
    EXPECT_EQ(testing::ReadFileTree(root_.native() / "game/res_zelt" / kOld, false), Tree{});
    EXPECT_FALSE(PathExists(LayoutOf(game_, kNew).JournalPath()));
  }
  // Uninstalled last to first, the plug-ins leave the new version's own files.
  void ExpectUninstallsLeaveTheNewGame() const {
    const std::vector<PluginRecord> records = Records(kNew);
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
      ASSERT_EQ(UninstallPlugin(LayoutOf(game_, kNew), record->install_time).status,
                UninstallStatus::kRemoved)
          << record->name;
    }
    EXPECT_EQ(Mods(kNew), kNewGame);
  }

  inline static const Tree kOldGame{{"gui/shared.txt", "old game"}, {"res/x.txt", "old game x"}};
  inline static const Tree kNewGame{{"gui/shared.txt", "new game"}, {"keep/v2.txt", "new game v2"}};
  inline static const Tree kMoved{{"gui/shared.txt", "B"}, {"gui/a.txt", "A"},
                                  {"gui/b.txt", "B"},      {"gui/c.txt", "C"},
                                  {"res/x.txt", "A"},      {"keep/v2.txt", "B"}};

  testing::TempFolder root_;
  const std::string game_ = root_.ansi() + "\\game";
  std::string a_, b_, c_;
};

TEST(VersionMigrationTest, MovesThePluginsOverTheNewVersionsFiles) {
  TwoVersions game;

  const MigrationResult result = MigratePlugins(game.game_, kOld, kNew);

  ASSERT_TRUE(result.ok) << (result.problems.empty() ? ""
                                                     : MigrationProblemText(result.problems[0]));
  EXPECT_EQ(result.moved, 2);
  EXPECT_TRUE(game.Records(kOld).empty());
  const std::vector<PluginRecord> records = game.Records(kNew);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].install_time, game.c_);
  EXPECT_EQ(records[1].install_time, game.a_);
  EXPECT_EQ(records[2].name, "B");
  EXPECT_EQ(records[2].image, LayoutOf(game.game_, kNew).ZeltFolder() + "\\B.jpg");
  EXPECT_EQ(ReadWholeFile(records[2].image), "picture B");
  // The old version keeps only its own files, those the plug-ins had overwritten put back.
  game.ExpectMoved();
  const InstalledFilesCheck checks = CheckInstalledFiles(LayoutOf(game.game_, kNew));
  ASSERT_EQ(checks.status, InstalledFilesCheck::Status::kChecked);
  for (const RecordIntegrity& check : checks.checks) {
    EXPECT_TRUE(check.checked && check.damaged.empty()) << check.name;
  }

  // The moved plug-ins lie over the new version's files as if installed there.
  game.ExpectUninstallsLeaveTheNewGame();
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
    // A failure of the clearing up after the move is no news for the player.
    EXPECT_LE(result.problems.size(), 1u);
    if (!result.ok) {
      EXPECT_EQ(result.problems.size(), 1u);
      EXPECT_EQ(game.Whole(), before);
      continue;
    }
    // Past the point of no return, what of the old version could not be cleared is the next
    // program's: no game file of the old version is lost meanwhile.
    ASSERT_EQ(SettleInterruptedChange(LayoutOf(game.game_, kOld)), SettleResult::kSettled);
    game.ExpectMoved();
  }
}

// Stopped at every step, as when the program is killed, the move is found whole or not begun by
// the next program, whichever version it opens first.
TEST(VersionMigrationTest, AMigrationStoppedAtAnyStepIsBackOrOnAfterwards) {
  int moved = 0;
  for (int at = 1;; ++at) {
    TwoVersions game;
    const Tree before = game.Whole();
    FaultyPluginFiles files(at, FaultyPluginFiles::Fault::kStopsThere);

    MigratePlugins(game.game_, kOld, kNew, {}, files);
    if (!files.Reached()) break;
    SCOPED_TRACE("stopped at step " + std::to_string(at));
    // While the files still refuse every change, no version is called settled with its journal.
    for (const char* version : {kOld, kNew}) {
      const GameLayout layout = LayoutOf(game.game_, version);
      if (FinishInterruptedChange(layout, files) == SettleResult::kSettled) {
        EXPECT_FALSE(PathExists(layout.JournalPath())) << version;
      }
    }
    const char* first = at % 2 ? kOld : kNew;
    ASSERT_EQ(SettleInterruptedChange(LayoutOf(game.game_, first)), SettleResult::kSettled);
    ASSERT_EQ(SettleInterruptedChange(LayoutOf(game.game_, first == kOld ? kNew : kOld)),
              SettleResult::kSettled);

    if (game.Records(kOld).empty()) {
      game.ExpectMoved();
      game.ExpectUninstallsLeaveTheNewGame();
      ++moved;
    } else {
      EXPECT_EQ(game.Whole(), before);
    }
  }
  EXPECT_GT(moved, 0);
}

// A journal of the old version that cannot be read could be the move's, past its point of no
// return: the new version's journal is then not taken back either, and the player is told which
// file to look at.
TEST(VersionMigrationTest, AnUnreadableOldJournalStopsTheSettling) {
  TwoVersions game;
  // Stopped right after the new version's journal.
  FaultyPluginFiles files(2, FaultyPluginFiles::Fault::kStopsThere);
  MigratePlugins(game.game_, kOld, kNew, {}, files);
  const GameLayout old_layout = LayoutOf(game.game_, kOld);
  const GameLayout new_layout = LayoutOf(game.game_, kNew);
  ASSERT_TRUE(PathExists(new_layout.JournalPath()));
  ASSERT_TRUE(WriteFileReplacing(old_layout.JournalPath(), "migrate\t1.0\t2.0\n"));
  const Tree stopped = game.Whole();

  EXPECT_EQ(SettleInterruptedChange(new_layout), SettleResult::kJournalDamaged);
  EXPECT_EQ(SettleInterruptedChange(old_layout), SettleResult::kJournalDamaged);
  EXPECT_EQ(game.Whole(), stopped);
  const std::string text = SettleProblemText(SettleResult::kJournalDamaged, new_layout);
  EXPECT_NE(text.find(AnsiToUtf8(old_layout.JournalPath())), std::string::npos) << text;
}

TEST(VersionMigrationTest, RefusesVersionsThatAreNoFolderNamesOrTheSame) {
  TwoVersions game;
  const struct {
    std::string from;
    std::string to;
    std::string named;  // the version the problem names
  } cases[] = {{kOld, kOld, kOld}, {"..", kNew, ".."}, {kOld, "a\\b", "a\\b"}};
  for (const auto& c : cases) {
    const MigrationResult result = MigratePlugins(game.game_, c.from, c.to);
    EXPECT_FALSE(result.ok) << c.from << " " << c.to;
    EXPECT_EQ(
        result.problems,
        (std::vector<MigrationProblem>{{MigrationProblem::Kind::kVersionNotFolderName, c.named}}))
        << c.from << " " << c.to;
  }
  EXPECT_EQ(RecordCount(LayoutOf(game.game_, kOld)), 2);
}

}  // namespace
}  // namespace hangar
