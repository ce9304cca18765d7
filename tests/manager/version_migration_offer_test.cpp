/*
 * Checks the offer to move plug-ins from game version 1.0 to 2.0. Each Env sets up a game folder,
 * its settings and scripted dialogs; Offer() then runs the question and the move, and Records()
 * reads a version's register to see where the plug-ins ended up. OfferMigration() must return true
 * only when the plug-ins were moved.
 */
#include "manager/installed/version_migration_offer.h"

#include <gtest/gtest.h>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "config/setting_keys.h"
#include "game_folder.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "plugins/plugin_register.h"
#include "support/game_layout_of.h"
#include "support/scripted_dialogs.h"

namespace hangar {
namespace {

using testing::DialogStep;

// Zero plug-ins leaves the game folder without an install, and store_game = false leaves the game
// path out of the settings; these are the two states in which nothing may be asked.
struct Env {
  explicit Env(int plugins, bool store_game = true) {
    if (plugins > 0) game.Install(testing::NumberedPlugins(plugins));
    if (store_game) settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, game.Path());
  }
  bool Offer() { return OfferMigration(settings, dialogs, {"1.0", "2.0"}, {}); }
  // Counts what is in the register file itself, so it does not depend on what the dialogs claimed.
  std::size_t Records(const char* version) const {
    return ReadRegisterRecords(LayoutOf(game.Path(), version).RegisterPath()).size();
  }

  // The constructor body uses both game and settings, and settings takes its path from folder, so
  // folder has to be declared before settings.
  const testing::GameFolder game{"1.0"};
  const testing::TempFolder folder;
  Settings settings{JoinPath(folder.ansi(), Ansi("配置.ini"))};
  testing::ScriptedDialogs dialogs;
};

TEST(OfferMigrationTest, AsksOnlyWhenTheOldVersionHasPluginsAndMovesThemOnYes) {
  Env yes(2);
  yes.dialogs.Expect(
      DialogStep::YesNo("游戏版本已更新为 2.0，是否将 2 个插件迁移到新版本？", true));
  yes.dialogs.Expect(DialogStep::Message("已将 2 个插件迁移到 2.0"));
  EXPECT_TRUE(yes.Offer());
  EXPECT_TRUE(yes.dialogs.Done() && yes.dialogs.Mismatches().empty());
  EXPECT_EQ(yes.Records("2.0"), 2u);

  Env no(2);
  no.dialogs.Expect(
      DialogStep::YesNo("游戏版本已更新为 2.0，是否将 2 个插件迁移到新版本？", false));
  // A refusal returns false, just as when there is nothing to ask.
  EXPECT_FALSE(no.Offer());
  EXPECT_TRUE(no.dialogs.Done() && no.dialogs.Mismatches().empty());
  EXPECT_EQ(no.Records("1.0"), 2u);

  // Nothing asked: no plug-ins, or no game folder stored.
  Env no_plugins(0);
  EXPECT_FALSE(no_plugins.Offer());
  EXPECT_TRUE(no_plugins.dialogs.log().empty());
  // Two plug-ins are installed here, so only the missing game path can keep the question away.
  Env no_game(2, false);
  EXPECT_FALSE(no_game.Offer());
  EXPECT_TRUE(no_game.dialogs.log().empty());
}

// A move that fails leaves both versions as they were and names each problem on a line of its own.
TEST(OfferMigrationTest, AFailedMoveIsAWarningThatNamesItsProblem) {
  Env env(2);
  // A plain file at this path keeps the folder of version 2.0 from being created, which makes the
  // move fail after the player has agreed.
  const std::string blocked = LayoutOf(env.game.Path(), "2.0").ZeltFolder();
  ASSERT_TRUE(WriteFileReplacing(blocked, "a file where the version's folder belongs"));
  env.dialogs.Expect(
      DialogStep::YesNo("游戏版本已更新为 2.0，是否将 2 个插件迁移到新版本？", true));
  env.dialogs.Expect(DialogStep::Warning("插件迁移失败，两个版本都保持原样：\n无法创建文件夹：" +
                                         AnsiToUtf8(blocked)));
  EXPECT_FALSE(env.Offer());
  EXPECT_TRUE(env.dialogs.Done() && env.dialogs.Mismatches().empty())
      << ::testing::PrintToString(env.dialogs.Mismatches());
  EXPECT_EQ(env.Records("1.0"), 2u);
}

}  // namespace
}  // namespace hangar
