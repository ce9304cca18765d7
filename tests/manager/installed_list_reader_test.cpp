/*
 * Runs ReadInstalledList against a real game folder and settings file, with the dialogs scripted.
 * The table varies what the settings store and the state of the register, then compares the
 * message shown and the records returned; nullopt means the build ended early, while an empty list
 * means it went through without records. A separate test leaves the journal of a half-done install
 * behind and checks that reading the list undoes it first.
 */
#include "manager/installed/installed_list_reader.h"

#include <gtest/gtest.h>

#include "config/setting_keys.h"
#include "game_folder.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"
#include "plugins/change_journal.h"
#include "support/game_layout_of.h"
#include "support/scripted_dialogs.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::GameFolder;
using testing::ScriptedDialogs;

// What the settings hold before the read: a version is stored only together with the game path.
enum class Stored { kNothing, kGameOnly, kBoth };
enum class Register { kMissing, kRecords, kUnloadable };

struct ReaderCase {
  const char* label;
  Stored stored;
  Register register_file;
  const char* message;                 // UTF-8; nullptr: none
  std::optional<std::size_t> records;  // nothing: the build ends early
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.label; }

class ReadInstalledListTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReadInstalledListTest, ReadsTheRegisterOrSaysWhyNot) {
  // The settings file lives in a folder of its own, apart from the game folder.
  const ReaderCase& param = GetParam();
  const GameFolder game;
  const testing::TempFolder settings_folder;
  Settings settings(settings_folder.ansi() + "\\" + Ansi("配置.ini"));
  if (param.stored != Stored::kNothing) {
    settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, game.Path());
  }
  if (param.stored == Stored::kBoth) {
    settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, game.Version());
  }
  std::vector<testing::InstalledPlugin> plugins = testing::NumberedPlugins(3);
  // Renamed after NumberedPlugins derived the file names, so these characters reach the register's
  // text but no path on disk. No picture is written either, as its bytes are empty.
  plugins[1].name = "a#b|c/d";
  // An empty author has to come back as an empty text, with the record kept.
  plugins[2].author.clear();
  if (param.register_file == Register::kRecords) game.Install(plugins);
  // A tag that is cut off is not well-formed XML. This case expects a list of 0 records, where an
  // absent register expects nullopt.
  if (param.register_file == Register::kUnloadable) WriteFileReplacing(game.Register(), "<zelt");

  ScriptedDialogs dialogs;
  if (param.message != nullptr) dialogs.Expect(DialogStep::Message(param.message));
  const auto records = ReadInstalledList(settings, dialogs);

  EXPECT_EQ(dialogs.Faults(), "");
  ASSERT_EQ(records.has_value(), param.records.has_value());
  // Both sides agree that there is no list, so nothing is left to compare.
  if (!records) return;
  ASSERT_EQ(records->size(), *param.records);
  for (std::size_t i = 0; i < records->size(); ++i) {
    EXPECT_EQ((*records)[i].install_time, plugins[i].install_time);
    EXPECT_EQ((*records)[i].name, plugins[i].name);
    EXPECT_EQ((*records)[i].version, plugins[i].version);
    EXPECT_EQ((*records)[i].author, plugins[i].author);
  }
}

// The first two cases do install a register, so the setting left out is what ends the build.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadInstalledListTest,
    ::testing::Values(
        ReaderCase{"NoGameDirectory", Stored::kNothing, Register::kRecords,
                   "未设置游戏路径？ 或者游戏路径错误！", std::nullopt},
        ReaderCase{"NoGameVersion", Stored::kGameOnly, Register::kRecords, "获取游戏版本失败！",
                   std::nullopt},
        ReaderCase{"NoRegister", Stored::kBoth, Register::kMissing, nullptr, std::nullopt},
        ReaderCase{"UnloadableRegister", Stored::kBoth, Register::kUnloadable, nullptr, 0},
        ReaderCase{"ThreeRecords", Stored::kBoth, Register::kRecords, nullptr, 3}),
    [](const auto& info) { return std::string(info.param.label); });

// The list shows what the register holds once a killed install is undone: its file goes.
TEST(ReadInstalledListCutShortTest, UndoesAnInstallThatWasCutShort) {
  const GameFolder game;
  game.Install(testing::NumberedPlugins(1));
  const testing::TempFolder settings_folder;
  Settings settings(settings_folder.ansi() + "\\" + Ansi("配置.ini"));
  settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, game.Path());
  settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, game.Version());
  ChangeJournal journal;
  journal.install_time = "123456";
  // Journal paths are relative to the mods folder, as the two calls that create the folder and its
  // file show.
  journal.new_files = {"cut\\short.txt"};
  journal.new_folders = {"cut"};
  CreateFolders(game.ModsFile("cut"));
  WriteFileReplacing(game.ModsFile("cut\\short.txt"), "half");
  WriteFileReplacing(LayoutOf(game.Path(), game.Version()).JournalPath(), JournalText(journal));

  ScriptedDialogs dialogs;
  const auto records = ReadInstalledList(settings, dialogs);

  ASSERT_TRUE(records.has_value());
  // The finished plug-in keeps its record; the interrupted one had none yet.
  EXPECT_EQ(records->size(), 1u);
  EXPECT_FALSE(PathExists(game.ModsFile("cut")));
  // The journal goes too, so a later read has nothing to undo again.
  EXPECT_FALSE(PathExists(LayoutOf(game.Path(), game.Version()).JournalPath()));
}

}  // namespace
}  // namespace hangar
