#include "plugins/plugin_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "formats/package_info.h"
#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "plugins/install_engine.h"
#include "plugins/plugin_register.h"
#include "plugins/set_archive.h"
#include "plugins/unpacked_package.h"
#include "support/faulty_plugin_files.h"
#include "support/file_tree.h"
#include "support/game_layout_of.h"
#include "support/package_builder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::FaultyPluginFiles;
using testing::FileTree;
using testing::TempFolder;

constexpr auto& kVersion = kTestGameVersion;

// Three plug-ins writing over each other's files and over one of the game's own.
const std::vector<std::vector<std::pair<std::string, std::string>>> kPackageFiles = {
    {{"gui/a.txt", "a1"}, {"gui/b.txt", "b1"}},
    {{"gui/a.txt", "a2"}, {"gui/c.txt", "c2"}, {"gui/flash/f.swf", "f2"}},
    {{"gui/b.txt", "b3"}, {"gui/c.txt", "c3"}, {"top.txt", "t3"}},
};

// The sets the fixture saves, by the packages they hold in order.
const std::map<std::string, std::vector<int>> kSets = {
    {"all", {0, 1, 2}}, {"back", {2, 0}}, {"one", {1}}};

// What the player sees of a game: res_mods's files and what each record says, in order. An
// uninstall leaves the folders it emptied, so only files are compared.
struct Shown {
  FileTree mods;
  std::vector<std::tuple<std::string, std::string, std::string, std::vector<std::string>>> records;
  friend bool operator==(const Shown&, const Shown&) = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
  for (const auto& [file, bytes] : shown.mods) *out << "\n" << file << ": " << bytes;
  for (const auto& record : shown.records) {
    *out << "\n" << std::get<0>(record) << ":";
    for (const std::string& file : std::get<3>(record)) *out << " " << file;
  }
}

Shown ShownOf(const GameLayout& layout) {
  Shown shown{testing::ReadFileTree(NativePath(layout.ModsFolder()), false), {}};
  XmlDocument document;
  if (!OpenRegister(document, layout.RegisterPath(), true)) return shown;
  const int count = document.ChildCount(kRegisterRoot).value_or(0);
  for (int i = 1; i <= count; ++i) {
    PluginRecord record = ReadRecord(document, i);
    shown.records.emplace_back(record.name, record.version, record.author, record.files);
  }
  return shown;
}

// The names of the plug-ins switched off, sorted. A plug-in may come back on under another
// InstallTime when a failed step left its own taken, so names tell them.
std::vector<std::string> OffNames(const GameLayout& layout) {
  std::vector<std::string> names;
  for (const DisabledPlugin& plugin : DisabledPlugins(layout)) names.push_back(plugin.name);
  std::sort(names.begin(), names.end());
  return names;
}

bool Yes(const std::vector<Overwrite>&) { return true; }

class PluginSetsTest : public ::testing::Test {
 protected:
  PluginSetsTest() {
    for (std::size_t i = 0; i < kPackageFiles.size(); ++i) {
      testing::PackageSpec spec = testing::SpecOfFiles(kPackageFiles[i]);
      spec.name = Ansi("插件") + std::to_string(i + 1);
      spec.version = "1." + std::to_string(i);
      spec.author = Ansi("作者");
      EXPECT_TRUE(testing::BuildPackage(root_.native() / Package(i), spec));
    }
    fs::create_directories(root_.native() / "tmp");
  }

  static std::string Package(std::size_t index) { return "p" + std::to_string(index) + ".wbp"; }

  // A game folder whose res_mods holds one file of the game's own.
  GameLayout NewGame(const std::string& folder) const {
    root_.WriteFile(fs::path(folder) / "res_mods" / kVersion / "gui/a.txt", "game's own");
    return LayoutOf(root_.ansi() + "\\" + folder, kVersion);
  }

  // Installs the package as any package is installed, its package kept; its InstallTime.
  std::string Install(const GameLayout& layout, std::size_t index) const {
    const std::string path = root_.ansi() + "\\" + Package(index);
    const UnpackedPackage unpacked(path, temp_);
    const PackageInfo info = ReadPackageInfo(
        ReadWholeFile(FindEntryIgnoringCase(unpacked.folder(), kPackageInfoFile)).value_or(""));
    const InstallResult result =
        InstallPlugin({layout.directory(), layout.version(), unpacked.folder(), info.name,
                       info.version, info.author, path});
    EXPECT_TRUE(result.ok);
    return result.install_time;
  }

  // The game as the set's plug-ins installed alone, in its order, leave it.
  Shown Alone(const std::string& set) {
    const GameLayout alone = NewGame("alone-" + std::to_string(++games_));
    for (const int index : kSets.at(set)) Install(alone, static_cast<std::size_t>(index));
    return ShownOf(alone);
  }

  // The three sets saved in the game, switched on and off by hand, each switched on after the
  // others; "one" is on at the end.
  void SaveSets() {
    std::vector<std::string> times;
    for (std::size_t i = 0; i < kPackageFiles.size(); ++i) times.push_back(Install(game_, i));
    ASSERT_EQ(SavePluginSet(game_, "all").status, SetStatus::kDone);
    for (const int off : {0, 1})
      ASSERT_EQ(DisablePlugin(game_, times[off]).status, SwitchStatus::kDone);
    ASSERT_EQ(EnablePlugin(game_, times[0], Yes, temp_, {}, SystemPluginFiles(), EnablePlace::kLast)
                  .status,
              SwitchStatus::kDone);
    ASSERT_EQ(SavePluginSet(game_, "back").status, SetStatus::kDone);
    for (const int off : {2, 0})
      ASSERT_EQ(DisablePlugin(game_, times[off]).status, SwitchStatus::kDone);
    ASSERT_EQ(EnablePlugin(game_, times[1], Yes, temp_, {}, SystemPluginFiles(), EnablePlace::kLast)
                  .status,
              SwitchStatus::kDone);
    ASSERT_EQ(SavePluginSet(game_, "one").status, SetStatus::kDone);
  }

  SetResult Use(const std::string& set, PluginFiles& files = SystemPluginFiles()) const {
    return UsePluginSet(
        game_, set, [](const std::vector<Overwrite>&) { return true; }, temp_, {}, files);
  }

  TempFolder root_;
  const std::string temp_ = root_.ansi() + "\\tmp\\";
  const GameLayout game_ = NewGame("game");
  int games_ = 0;
};

TEST_F(PluginSetsTest, SavedSetsHoldThePluginsOnInTheRegistersOrder) {
  SaveSets();

  const std::optional<std::vector<PluginSet>> sets = ListPluginSets(game_);

  ASSERT_TRUE(sets);
  ASSERT_EQ(sets->size(), 3u);
  for (const PluginSet& set : *sets) {
    std::vector<std::string> names;
    for (const SetEntry& plugin : set.plugins) names.push_back(plugin.name);
    std::vector<std::string> expected;
    for (const int index : kSets.at(set.name)) {
      expected.push_back(Ansi("插件") + std::to_string(index + 1));
    }
    EXPECT_EQ(names, expected) << set.name;
  }
  EXPECT_EQ(DeletePluginSet(game_, "back").status, SetStatus::kDone);
  EXPECT_EQ(DeletePluginSet(game_, "back").status, SetStatus::kNotFound);
  EXPECT_EQ(ListPluginSets(game_)->size(), 2u);
}

// Through every order of the three sets, each ends as its plug-ins installed alone would.
TEST_F(PluginSetsTest, UsingASetInAnyOrderEqualsInstallingItAlone) {
  SaveSets();
  std::map<std::string, Shown> alone;
  for (const auto& [set, packages] : kSets) alone[set] = Alone(set);
  std::vector<std::string> order = {"all", "back", "one"};
  do {
    for (const std::string& set : order) {
      const SetResult result = Use(set);
      ASSERT_EQ(result.status, SetStatus::kDone) << SetProblemText(result, game_, set);
      EXPECT_TRUE(result.missing.empty());
      EXPECT_EQ(ShownOf(game_), alone[set]) << set;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_TRUE(fs::is_empty(root_.native() / "tmp"));
}

// A change that fails at any step of a use leaves every plug-in, file and record as it was;
// one whose failure the switch gets over ends in the set. From "one" to "back" a plug-in goes
// off and two come on, one of them over a file of the game's own.
TEST_F(PluginSetsTest, AFailureAnywherePutsEverythingBack) {
  SaveSets();
  const Shown before = ShownOf(game_);
  const std::vector<std::string> off_before = OffNames(game_);
  const Shown target = Alone("back");
  int failed = 0;
  for (int at = 1;; ++at) {
    FaultyPluginFiles files(at, FaultyPluginFiles::Fault::kOneFails);
    const SetResult result = Use("back", files);
    if (!files.Reached()) break;
    if (result.status == SetStatus::kDone) {
      EXPECT_EQ(ShownOf(game_), target) << at;
      ASSERT_EQ(Use("one").status, SetStatus::kDone);
      continue;
    }
    ++failed;
    EXPECT_EQ(result.status, SetStatus::kSwitchFailed) << at;
    EXPECT_FALSE(SetProblemText(result, game_, "back").empty());
    EXPECT_EQ(ShownOf(game_), before) << at;
    EXPECT_EQ(OffNames(game_), off_before) << at;
  }
  EXPECT_GT(failed, 0);
}

// From "one" to "all" each of the three plug-ins switched on overwrites files: the player is asked
// once, and a no puts the plug-in switched off back.
TEST_F(PluginSetsTest, TheOverwriteQuestionIsAskedOnceAndANoChangesNothing) {
  SaveSets();
  const Shown before = ShownOf(game_);
  for (const bool answer : {false, true}) {
    int asked = 0;
    const SetResult result = UsePluginSet(
        game_, "all",
        [&](const std::vector<Overwrite>&) {
          ++asked;
          return answer;
        },
        temp_);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(result.status, answer ? SetStatus::kDone : SetStatus::kSwitchFailed);
    EXPECT_EQ(ShownOf(game_), answer ? Alone("all") : before);
  }
}

TEST_F(PluginSetsTest, ASetsPluginUninstalledForGoodIsSkippedAndNamed) {
  SaveSets();
  ASSERT_EQ(Use("all").status, SetStatus::kDone);
  const std::string gone = ReadRegisterRecords(game_.RegisterPath())[1].install_time;
  ASSERT_EQ(UninstallPlugin(game_, gone).status, UninstallStatus::kRemoved);

  const SetResult result = Use("one");

  EXPECT_EQ(result.status, SetStatus::kDone);
  ASSERT_EQ(result.missing.size(), 1u);
  EXPECT_EQ(result.missing[0].name, Ansi("插件2"));
  EXPECT_TRUE(ReadRegisterRecords(game_.RegisterPath()).empty());
}

TEST_F(PluginSetsTest, ExportedSetImportsIntoAnotherGameAsTheSamePlugins) {
  SaveSets();
  const std::string file = root_.ansi() + "\\" + Ansi("组合") + ".zeltset";
  ASSERT_EQ(ExportPluginSet(game_, "back", file).status, SetArchiveStatus::kDone);
  const GameLayout other = NewGame("other");

  const SetArchiveResult result = ImportPluginSet(other, file, Yes, temp_);

  ASSERT_EQ(result.status, SetArchiveStatus::kDone) << SetArchiveProblemText(result, other, file);
  EXPECT_EQ(result.set_name, "back");
  EXPECT_EQ(result.installed, 2);
  EXPECT_EQ(ShownOf(other), Alone("back"));
  const std::vector<PluginSet> sets = ListPluginSets(other).value_or(std::vector<PluginSet>());
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].plugins.size(), 2u);
  // The imported plug-ins are kept like any: they switch off and on again.
  ASSERT_EQ(DisablePlugin(other, sets[0].plugins[0].install_time).status, SwitchStatus::kDone);
  ASSERT_EQ(UsePluginSet(other, "back", Yes, temp_).status, SetStatus::kDone);
  EXPECT_EQ(ShownOf(other), Alone("back"));
  EXPECT_EQ(ImportPluginSet(other, file, {}, temp_).set.status, SetStatus::kNameTaken);
  // Refused over the game's own file, the second package takes the first one along.
  const GameLayout third = NewGame("third");
  const SetArchiveResult refused = ImportPluginSet(third, file, {}, temp_);
  EXPECT_EQ(refused.status, SetArchiveStatus::kOverwriteRefused);
  EXPECT_EQ(refused.installed, 1);
  EXPECT_TRUE(refused.left_installed.empty());
  EXPECT_EQ(ShownOf(third), ShownOf(NewGame("fourth")));
  EXPECT_FALSE(PathExists(third.SetsPath()));
}

// A set file from elsewhere is refused whole, and the game is left as it was.
TEST_F(PluginSetsTest, AHostileSetFileIsRefusedAndChangesNothing) {
  const std::string package = ReadWholeFile(root_.ansi() + "\\" + Package(0)).value_or("");
  const std::string list = "<zeltSet Name=\"x\"><Plugin Package=\"1.wbp\"/></zeltSet>";
  const struct {
    const char* what;
    std::vector<testing::ZipEntry> entries;
    SetArchiveStatus status;
  } cases[] = {
      {"no list", {{.name = "1.wbp", .data = package}}, SetArchiveStatus::kBadList},
      {"a package it lacks", {{.name = "set.xml", .data = list}}, SetArchiveStatus::kBadList},
      {"a package outside",
       {{.name = "set.xml",
         .data = "<zeltSet Name=\"x\"><Plugin Package=\"..\\1.wbp\"/></zeltSet>"}},
       SetArchiveStatus::kBadList},
      {"a package twice",
       {{.name = "set.xml",
         .data = "<zeltSet Name=\"x\"><Plugin Package=\"1.wbp\"/><Plugin Package=\"1.wbp\"/>"
                 "</zeltSet>"},
        {.name = "1.wbp", .data = package}},
       SetArchiveStatus::kBadList},
      {"an entry leading out",
       {{.name = "set.xml", .data = list}, {.name = "../1.wbp", .data = package}},
       SetArchiveStatus::kNotUnpacked},
      {"a package that is no ZIP",
       {{.name = "set.xml", .data = list}, {.name = "1.wbp", .data = "not a zip"}},
       SetArchiveStatus::kPackageNotUnpacked},
  };
  const std::string file = root_.ansi() + "\\hostile.zeltset";
  const Shown before = ShownOf(game_);
  for (const auto& one : cases) {
    ASSERT_TRUE(testing::BuildZip(NativePath(file), one.entries)) << one.what;
    const SetArchiveResult result = ImportPluginSet(game_, file, {}, temp_);
    EXPECT_EQ(result.status, one.status) << one.what;
    EXPECT_TRUE(SetArchiveProblemText(result, game_, file).starts_with("不是有效的插件组合文件") ||
                result.status == SetArchiveStatus::kPackageNotUnpacked)
        << one.what;
  }
  root_.WriteFile("hostile.zeltset", "PK not a zip at all");
  EXPECT_EQ(ImportPluginSet(game_, file, {}, temp_).status, SetArchiveStatus::kNotUnpacked);
  EXPECT_EQ(ShownOf(game_), before);
  EXPECT_FALSE(PathExists(game_.RegisterPath()));
  EXPECT_FALSE(PathExists(game_.SetsPath()));
  EXPECT_FALSE(PathExists(root_.ansi() + "\\1.wbp"));
  EXPECT_TRUE(fs::is_empty(root_.native() / "tmp"));
}

}  // namespace
}  // namespace hangar
