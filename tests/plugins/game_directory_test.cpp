/*
 * Checks two searches for the game folder: FindGameDirectoryForLaunch, which stores what it is
 * given and then calls a relaunch function, and FindGameDirectory, which accepts only a folder
 * holding the launcher and returns an outcome. Their tests script the dialogs, run the search on a
 * settings file in a fresh folder, and compare the dialog faults, the stored value and the result.
 * Script texts are UTF-8, while folders and stored values are in the ANSI code page. The last two
 * tests check the scripted dialogs themselves.
 */
#include "plugins/game_directory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::ScriptedDialogs;

const char kLaunchPrompt[] = "请输入坦克世界游戏路径，末尾为文件夹  例子：F:\\Game\\World_of_Tanks";
const char kManualPrompt[] =
    "输入游戏路径 例如 F:\\Game\\World_of_Tanks 结尾必须是World_of_Tanks 不带 \\ "
    "如果路径错误可能导致安装失败 ";
const char kNotFound[] = "未发现游戏路径，是否手动设置？";
const char kNotSet[] = "检测到未设置 坦克世界游戏 路径，是否现在开始设置？";

// Joined in the ANSI code page and converted as a whole: the folder comes as ANSI bytes while the
// script holds UTF-8, and joining it to a plain literal would mix the two encodings.
std::string Proposal(const std::string& folder) {
  return AnsiToUtf8(Ansi("检测到您安装 多玩坦克世界盒子 ，是否设置  ") + folder +
                    Ansi("  为默认游戏子路径？"));
}

std::string Found(const std::string& folder) {
  return AnsiToUtf8(Ansi("发现游戏目录：") + folder + Ansi("  设置为插件安装路径？"));
}

// A game folder whose name ends in a trail byte 0x5C, a folder without the launcher, and the
// settings file, all in a fresh folder.
class GameDirectoryTest : public ::testing::Test {
 protected:
  GameDirectoryTest() {
    game_ = temp_.ansi() + "\\" + Ansi("坦克世界") + "\xE9\x5C";
    empty_ = temp_.ansi() + "\\empty";
    CreateFolders(game_);
    CreateFolders(empty_);
    // Two bytes are enough, because HoldsLauncher goes by the name and not by the content.
    WriteFileReplacing(game_ + "\\wotlauncher.exe", "MZ");
  }

  // The stored game directory; nothing when the key was never written.
  std::optional<std::string> Stored() const {
    // A default that no test stores: getting it back means the key is absent. This keeps a key
    // that was never written apart from one stored empty, which a plain "" as the default could
    // not do.
    const std::string missing = "\x01missing";
    const std::string value =
        settings_.ReadSetting(keys::kSectionSettings, keys::kGamePath, missing);
    if (value == missing) return std::nullopt;
    return value;
  }

  testing::TempFolder temp_;
  Settings settings_{temp_.ansi() + "\\" + Ansi("配置.ini")};
  std::string game_;
  std::string empty_;
};

TEST_F(GameDirectoryTest, HoldsLauncherAcceptsAFileOrAFolderAndADoubledSeparator) {
  EXPECT_TRUE(HoldsLauncher(game_));
  EXPECT_TRUE(HoldsLauncher(game_ + "\\"));
  EXPECT_FALSE(HoldsLauncher(empty_));
  EXPECT_FALSE(HoldsLauncher(""));
  CreateFolders(empty_ + "\\wotlauncher.exe");
  EXPECT_TRUE(HoldsLauncher(empty_));
}

TEST_F(GameDirectoryTest, LaunchVariantStoresWhatItIsGivenAndRelaunches) {
  const std::string typed = "F:\\Game\\World_of_Tanks";
  // The stored value falls back in steps: the typed folder, then the one proposed from the
  // shortcut, then an empty string. A refused proposal of game_ with a cancelled input stores
  // game_, while the same cancelled input without a shortcut stores "". The relaunch follows in
  // each case, and neither empty_ nor the typed folder needs a launcher to be stored.
  struct Case {
    std::string name;
    std::string shortcut;  // what ShortcutWorkingFolder gave
    std::vector<DialogStep> script;
    std::optional<std::string> stored;
  } cases[] = {
      {"proposal accepted, launcher not checked",
       empty_,
       {DialogStep::OkCancel(Proposal(empty_), true)},
       empty_},
      {"proposal refused, folder typed",
       game_,
       {DialogStep::OkCancel(Proposal(game_), false), DialogStep::Input(kLaunchPrompt, typed)},
       typed},
      {"proposal refused, input cancelled: the proposal all the same",
       game_,
       {DialogStep::OkCancel(Proposal(game_), false),
        DialogStep::Input(kLaunchPrompt, std::nullopt)},
       game_},
      {"no shortcut, folder typed",
       "",
       {DialogStep::OkCancel(kNotSet, true), DialogStep::Input(kLaunchPrompt, typed)},
       typed},
      {"no shortcut, input cancelled stores empty",
       "",
       {DialogStep::OkCancel(kNotSet, true), DialogStep::Input(kLaunchPrompt, std::nullopt)},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has to start without a settings file, or Stored would show what the case before it
    // wrote. A removal that fails is accepted only when there is no file.
    ASSERT_TRUE(RemoveFile(settings_.FilePath()) || !PathExists(settings_.FilePath()));
    ScriptedDialogs dialogs(c.script);
    int relaunches = 0;
    FindGameDirectoryForLaunch(settings_, dialogs, c.shortcut, [&] { ++relaunches; });
    EXPECT_EQ(dialogs.Faults(), "");
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(relaunches, 1);
    for (const testing::DialogCall& call : dialogs.log()) EXPECT_EQ(call.title, "");
  }
}

TEST_F(GameDirectoryTest, LaunchVariantCancelledStoresNothingAndDoesNotRelaunch) {
  ScriptedDialogs dialogs({DialogStep::OkCancel(kNotSet, false)});
  int relaunches = 0;
  FindGameDirectoryForLaunch(settings_, dialogs, "", [&] { ++relaunches; });
  EXPECT_EQ(dialogs.Faults(), "");
  // Nothing rather than "": refusing the first question ends the search before any write, unlike a
  // cancelled input, which stores an empty string.
  EXPECT_EQ(Stored(), std::nullopt);
  EXPECT_EQ(relaunches, 0);
}

// Launching again after a write that failed would ask again, and again, without end.
TEST_F(GameDirectoryTest, LaunchVariantThatCannotStoreSaysSoAndDoesNotRelaunch) {
  // The folder "missing" is not created, so writing a settings file inside it fails.
  const Settings unwritable(temp_.ansi() + "\\missing\\" + Ansi("配置.ini"));
  const std::string failure = "保存失败：无法写入配置文件 " + AnsiToUtf8(unwritable.FilePath());
  const std::vector<std::vector<DialogStep>> scripts = {
      {DialogStep::OkCancel(Proposal(game_), true), DialogStep::Message(failure)},
      {DialogStep::OkCancel(kNotSet, true), DialogStep::Input(kLaunchPrompt, game_, ""),
       DialogStep::Message(failure)},
  };
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    Settings settings = unwritable;
    ScriptedDialogs dialogs(scripts[i]);
    int relaunches = 0;
    // The first script needs a folder to propose; the second gets none, so that the search reaches
    // the input box.
    FindGameDirectoryForLaunch(settings, dialogs, i == 0 ? game_ : "", [&] { ++relaunches; });
    EXPECT_EQ(dialogs.Faults(), "");
    EXPECT_EQ(relaunches, 0);
  }
}

TEST_F(GameDirectoryTest, CheckedVariantAcceptsOnlyAFolderWithTheLauncher) {
  // A shortcut folder is offered only if it holds the launcher; otherwise the search goes straight
  // to the manual question. Refusing that question gives kDismissed. Refusing the offered folder
  // gives kDeclined, and so does an input that is cancelled, empty or names a folder without the
  // launcher. In all of these the key stays unwritten.
  struct Case {
    std::string name;
    std::string shortcut;
    std::vector<DialogStep> script;
    DiscoveryOutcome outcome;
    std::optional<std::string> stored;
  } cases[] = {
      {"shortcut folder accepted",
       game_,
       {DialogStep::YesNo(Found(game_), true)},
       DiscoveryOutcome::kFound,
       game_},
      {"shortcut folder refused",
       game_,
       {DialogStep::YesNo(Found(game_), false)},
       DiscoveryOutcome::kDeclined,
       std::nullopt},
      {"shortcut without the launcher, manual setting refused",
       empty_,
       {DialogStep::YesNo(kNotFound, false)},
       DiscoveryOutcome::kDismissed,
       std::nullopt},
      {"no shortcut, folder typed",
       "",
       {DialogStep::YesNo(kNotFound, true), DialogStep::Input(kManualPrompt, game_, "wait...")},
       DiscoveryOutcome::kFound,
       game_},
      {"typed with a trailing separator, stored as typed",
       "",
       {DialogStep::YesNo(kNotFound, true),
        DialogStep::Input(kManualPrompt, game_ + "\\", "wait...")},
       DiscoveryOutcome::kFound,
       game_ + "\\"},
      {"typed folder without the launcher",
       empty_,
       {DialogStep::YesNo(kNotFound, true), DialogStep::Input(kManualPrompt, empty_, "wait...")},
       DiscoveryOutcome::kDeclined,
       std::nullopt},
      {"input left empty",
       "",
       {DialogStep::YesNo(kNotFound, true), DialogStep::Input(kManualPrompt, "", "wait...")},
       DiscoveryOutcome::kDeclined,
       std::nullopt},
      {"input cancelled",
       "",
       {DialogStep::YesNo(kNotFound, true),
        DialogStep::Input(kManualPrompt, std::nullopt, "wait...")},
       DiscoveryOutcome::kDeclined,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RemoveFile(settings_.FilePath()) || !PathExists(settings_.FilePath()));
    ScriptedDialogs dialogs(c.script);
    EXPECT_EQ(FindGameDirectory(settings_, dialogs, c.shortcut), c.outcome);
    EXPECT_EQ(dialogs.Faults(), "");
    EXPECT_EQ(Stored(), c.stored);
  }
}

// A folder reported found but never stored is found missing again by the caller, which asks the
// same question for ever.
TEST_F(GameDirectoryTest, CheckedVariantThatCannotStoreSaysSoAndReportsNotStored) {
  const Settings unwritable(temp_.ansi() + "\\missing\\" + Ansi("配置.ini"));
  const std::string failure = "保存失败：无法写入配置文件 " + AnsiToUtf8(unwritable.FilePath());
  // Both ways lead to game_, which does hold the launcher, so kNotStored can only come from the
  // failed write.
  const struct {
    std::string shortcut;
    std::vector<DialogStep> script;
  } cases[] = {
      {game_, {DialogStep::YesNo(Found(game_), true), DialogStep::Message(failure)}},
      {"",
       {DialogStep::YesNo(kNotFound, true), DialogStep::Input(kManualPrompt, game_, "wait..."),
        DialogStep::Message(failure)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortcut);
    Settings settings = unwritable;
    ScriptedDialogs dialogs(c.script);
    EXPECT_EQ(FindGameDirectory(settings, dialogs, c.shortcut), DiscoveryOutcome::kNotStored);
    EXPECT_EQ(dialogs.Faults(), "");
    EXPECT_FALSE(PathExists(settings.FilePath()));
  }
}

// A call that does not match leaves its step in place. AskOkCancel meets the YesNo step, is
// recorded and gets false; AskYesNo then still receives that step's true. The warning comes when
// both steps are used up and is the second mismatch, yet Done is true because no step is left. The
// log holds all four calls, matching or not.
TEST(ScriptedDialogsTest, RecordsMismatchesAndAnswersThemWithNo) {
  ScriptedDialogs dialogs({DialogStep::YesNo("是", true), DialogStep::Input("", "typed", "t")});
  EXPECT_FALSE(dialogs.AskOkCancel(Ansi("是")));
  EXPECT_TRUE(dialogs.AskYesNo(Ansi("是")));
  EXPECT_EQ(dialogs.InputBox("any prompt", "t"), "typed");
  dialogs.ShowWarning("late");
  EXPECT_TRUE(dialogs.Done());
  ASSERT_EQ(dialogs.Mismatches().size(), 2u);
  EXPECT_EQ(dialogs.Mismatches()[0], "call 1: expected YesNo \"是\", got OkCancel \"是\"");
  EXPECT_EQ(dialogs.log().size(), 4u);
}

// Faults is worked out anew on each call: the wrong Warning stays in it, while the line for step 2
// goes once AskYesNo has answered that step. Step 1 is not listed as unanswered, since ShowMessage
// used it after the mismatch.
TEST(ScriptedDialogsTest, FaultsNameTheMismatchesThenTheStepsNeverAnswered) {
  ScriptedDialogs dialogs({DialogStep::Message("甲"), DialogStep::YesNo("乙", true)});
  dialogs.ShowWarning(Ansi("丙"));
  dialogs.ShowMessage(Ansi("甲"));
  EXPECT_EQ(dialogs.Faults(),
            "call 1: expected Message \"甲\", got Warning \"丙\"\n"
            "step 2 never answered: YesNo \"乙\"");
  EXPECT_TRUE(dialogs.AskYesNo(Ansi("乙")));
  EXPECT_EQ(dialogs.Faults(), "call 1: expected Message \"甲\", got Warning \"丙\"");
  EXPECT_EQ(ScriptedDialogs().Faults(), "");
}

}  // namespace
}  // namespace hangar
