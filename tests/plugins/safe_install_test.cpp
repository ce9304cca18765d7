// What installs and uninstalls leave in the game when plug-ins overwrite each other's files, when
// a change fails part-way, and when the program is stopped part-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "plugins/change_journal.h"
#include "plugins/install_engine.h"
#include "plugins/interrupted_change.h"
#include "plugins/journal_lines.h"
#include "plugins/plugin_files.h"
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

constexpr auto& kVersion = kTestGameVersion;

using Tree = testing::FileTree;
using testing::FaultyPluginFiles;
using Files = std::vector<std::pair<std::string, std::string>>;

// Three plug-ins that overwrite each other's files and the game's own (files lying directly in
// a package's Files folder are not installed, so each lies in a folder).
const Files kGameFiles = {
    {"gui/shared.txt", "game"}, {"res/x.txt", "game x"}, {"keep.txt", "game"}};
const std::vector<Files> kPackages = {
    {{"gui/shared.txt", "A"}, {"gui/a.txt", "A"}, {"res/x.txt", "A"}},
    {{"gui/shared.txt", "B"}, {"gui/b.txt", "B"}},
    {{"gui/shared.txt", "C"}, {"gui/a.txt", "C"}, {"deep/er/c.txt", "C"}, {"res/x.txt", "C"}},
};

// A game folder with the game's files, and the three plug-ins unpacked beside it.
class GameWithPlugins {
 public:
  GameWithPlugins() {
    for (const auto& [name, content] : kGameFiles) root_.WriteFile(ModsNative() / name, content);
    for (std::size_t i = 0; i < kPackages.size(); ++i) Unpack(i);
  }

  fs::path ModsNative() const { return root_.native() / "game/res_mods" / kVersion; }
  std::string UnpackFolder(std::size_t package) const {
    return root_.ansi() + "\\unpack" + std::to_string(package);
  }

  void Unpack(std::size_t package) const {
    testing::PackageSpec spec = testing::SpecOfFiles(kPackages[package]);
    spec.picture = "jpeg " + std::to_string(package);
    testing::WriteUnpacked(root_, "unpack" + std::to_string(package), spec);
  }

  InstallResult Install(std::size_t package, PluginFiles& files = SystemPluginFiles()) const {
    const std::string name = "plugin" + std::to_string(package);
    return InstallPlugin({game_, kVersion, UnpackFolder(package), name, "1", "me"}, {}, files);
  }

  // Every plug-in, in order: their InstallTimes.
  std::vector<std::string> InstallAll() const {
    std::vector<std::string> times;
    for (std::size_t package = 0; package < kPackages.size(); ++package) {
      times.push_back(Install(package).install_time);
    }
    return times;
  }

  UninstallResult Uninstall(const std::string& time,
                            PluginFiles& files = SystemPluginFiles()) const {
    return UninstallPlugin(LayoutOf(game_, kVersion), time, {}, files);
  }

  // res_mods as installing `packages` alone, in their order, over the game's files leaves it.
  static Tree Expected(const std::vector<std::size_t>& packages) {
    Tree tree(kGameFiles.begin(), kGameFiles.end());
    for (const std::size_t package : packages) {
      for (const auto& [name, content] : kPackages[package]) tree[name] = content;
    }
    return tree;
  }

  Tree ModsFiles() const { return testing::ReadFileTree(ModsNative(), false); }
  Tree GameTree() const { return testing::ReadFileTree(root_.native() / "game"); }
  std::vector<std::string> RecordTimes() const {
    std::vector<std::string> times;
    for (const PluginRecord& record :
         ReadRegisterRecords(LayoutOf(game_, kVersion).RegisterPath())) {
      times.push_back(record.install_time);
    }
    return times;
  }

  testing::TempFolder root_;
  const std::string game_ = root_.ansi() + "\\game";
};

TEST(SafeInstallTest, UninstallingInAnyOrderLeavesWhatTheRemainingRecordsInstalled) {
  std::vector<std::size_t> order = {0, 1, 2};
  do {
    GameWithPlugins fresh;
    const std::vector<std::string> times = fresh.InstallAll();
    ASSERT_EQ(fresh.ModsFiles(), GameWithPlugins::Expected({0, 1, 2}));
    std::vector<std::size_t> remaining = {0, 1, 2};
    for (const std::size_t package : order) {
      SCOPED_TRACE("uninstalled " + std::to_string(package) + " of order " +
                   std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
      ASSERT_EQ(fresh.Uninstall(times[package]).status, UninstallStatus::kRemoved);
      std::erase(remaining, package);
      EXPECT_EQ(fresh.ModsFiles(), GameWithPlugins::Expected(remaining));
    }
    // Nothing of the plug-ins is left beside the register either.
    EXPECT_EQ(testing::ReadFileTree(fresh.root_.native() / "game/res_zelt" / kVersion), Tree());
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(SafeInstallTest, AnInstallThatFailsAtAnyStepLeavesTheGameAsItWas) {
  for (int at = 1;; ++at) {
    GameWithPlugins fresh;
    ASSERT_TRUE(fresh.Install(0).ok);
    const Tree before = fresh.GameTree();
    FaultyPluginFiles files(at, FaultyPluginFiles::Fault::kOneFails);

    const InstallResult result = fresh.Install(2, files);

    if (!files.Reached()) {
      ASSERT_TRUE(result.ok) << "every step passed";
      break;
    }
    SCOPED_TRACE("failing step " + std::to_string(at));
    // Keeping the picture is no failure; every other step is.
    if (result.ok) continue;
    EXPECT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(fresh.GameTree(), before);
  }
}

// The install stopped at every step: the next program that opens the register undoes it, or
// finds it complete.
TEST(SafeInstallTest, AnInstallStoppedAtAnyStepIsUndoneOrCompleteAfterwards) {
  for (int at = 1;; ++at) {
    GameWithPlugins fresh;
    ASSERT_TRUE(fresh.Install(0).ok);
    const Tree before = fresh.GameTree();
    FaultyPluginFiles files(at, FaultyPluginFiles::Fault::kStopsThere);

    fresh.Install(2, files);
    if (!files.Reached()) break;
    SCOPED_TRACE("stopped at step " + std::to_string(at));
    ASSERT_EQ(SettleInterruptedChange(LayoutOf(fresh.game_, kVersion)), SettleResult::kSettled);

    if (fresh.RecordTimes().size() == 2) {
      EXPECT_EQ(fresh.ModsFiles(), GameWithPlugins::Expected({0, 2}));
    } else {
      EXPECT_EQ(fresh.GameTree(), before);
    }
    EXPECT_FALSE(PathExists(LayoutOf(fresh.game_, kVersion).JournalPath()));
  }
}

TEST(SafeInstallTest, AnUninstallStoppedAtAnyStepIsFinishedAfterwards) {
  for (int at = 1;; ++at) {
    GameWithPlugins fresh;
    const std::vector<std::string> times = fresh.InstallAll();
    const Tree before = fresh.GameTree();
    FaultyPluginFiles files(at, FaultyPluginFiles::Fault::kStopsThere);

    const UninstallResult result = fresh.Uninstall(times[1], files);
    if (!files.Reached()) {
      ASSERT_EQ(result.status, UninstallStatus::kRemoved);
      break;
    }
    SCOPED_TRACE("stopped at step " + std::to_string(at));
    ASSERT_EQ(SettleInterruptedChange(LayoutOf(fresh.game_, kVersion)), SettleResult::kSettled);

    if (at == 1) {
      // Stopped before its journal was written: nothing had changed.
      EXPECT_EQ(fresh.GameTree(), before);
      continue;
    }
    EXPECT_EQ(fresh.RecordTimes(), (std::vector<std::string>{times[0], times[2]}));
    EXPECT_EQ(fresh.ModsFiles(), GameWithPlugins::Expected({0, 2}));
    EXPECT_FALSE(PathExists(LayoutOf(fresh.game_, kVersion).JournalPath()));
    // What lay under plug-in 1 is still there for plug-in 2's uninstall to put back.
    ASSERT_EQ(fresh.Uninstall(times[2]).status, UninstallStatus::kRemoved);
    EXPECT_EQ(fresh.ModsFiles(), GameWithPlugins::Expected({0}));
  }
}

// A file that cannot be put back or removed, or a register that cannot be saved, takes the whole
// uninstall back: the record stays and every file is as it was. Only the clearing up after the
// register is saved may fail without that, as the uninstall is done by then.
TEST(SafeInstallTest, AnUninstallThatFailsAtAnyStepLeavesTheGameAsItWas) {
  for (int at = 1;; ++at) {
    GameWithPlugins fresh;
    const std::vector<std::string> times = fresh.InstallAll();
    const Tree before = fresh.GameTree();
    FaultyPluginFiles files(at, FaultyPluginFiles::Fault::kOneFails);

    const UninstallResult result = fresh.Uninstall(times[1], files);
    if (!files.Reached()) break;
    SCOPED_TRACE("failing step " + std::to_string(at));
    if (result.status == UninstallStatus::kRemoved) {
      // What was left of the clearing up is the next program's.
      ASSERT_EQ(SettleInterruptedChange(LayoutOf(fresh.game_, kVersion)), SettleResult::kSettled);
      EXPECT_EQ(fresh.ModsFiles(), GameWithPlugins::Expected({0, 2}));
      continue;
    }
    EXPECT_EQ(fresh.RecordTimes(), times);
    EXPECT_EQ(fresh.GameTree(), before);
    EXPECT_EQ(result.files_deleted + result.files_restored, 0);
  }
}

// The real file system, with moves from the given paths refused, as Windows refuses to move a file
// the game holds open.
class RefusedMoves : public PluginFiles {
 public:
  explicit RefusedMoves(std::set<std::string> from) : from_(std::move(from)) {}

  bool CreateFolder(std::string_view path) override { return real_.CreateFolder(path); }
  bool CreateFolders(std::string_view path) override { return real_.CreateFolders(path); }
  bool CopyFile(std::string_view from, std::string_view to) override {
    return real_.CopyFile(from, to);
  }
  bool MoveFile(std::string_view from, std::string_view to) override {
    return !from_.contains(std::string(from)) && real_.MoveFile(from, to);
  }
  bool RemoveFile(std::string_view path) override { return real_.RemoveFile(path); }
  bool RemoveEmptyFolder(std::string_view path) override { return real_.RemoveEmptyFolder(path); }
  bool DeleteTree(std::string_view path) override { return real_.DeleteTree(path); }
  bool WriteFile(std::string_view path, std::string_view bytes) override {
    return real_.WriteFile(path, bytes);
  }

 private:
  const std::set<std::string> from_;
  PluginFiles& real_ = SystemPluginFiles();
};

// The real file system, noting what is flushed to the disk and when the register is written.
class FlushRecorder : public PluginFiles {
 public:
  explicit FlushRecorder(std::string register_path) : register_path_(std::move(register_path)) {}

  bool CreateFolder(std::string_view path) override { return real_.CreateFolder(path); }
  bool CreateFolders(std::string_view path) override { return real_.CreateFolders(path); }
  bool CopyFile(std::string_view from, std::string_view to) override {
    return real_.CopyFile(from, to);
  }
  bool PlaceFile(std::string_view from, std::string_view to) override {
    return real_.PlaceFile(from, to);
  }
  bool FlushToDisk(const std::vector<std::string>& paths) override {
    if (!register_written_) flushed_before_register_.insert(paths.begin(), paths.end());
    return real_.FlushToDisk(paths);
  }
  bool MoveFile(std::string_view from, std::string_view to) override {
    return real_.MoveFile(from, to);
  }
  bool RemoveFile(std::string_view path) override { return real_.RemoveFile(path); }
  bool RemoveEmptyFolder(std::string_view path) override { return real_.RemoveEmptyFolder(path); }
  bool DeleteTree(std::string_view path) override { return real_.DeleteTree(path); }
  bool WriteFile(std::string_view path, std::string_view bytes) override {
    if (path == register_path_) register_written_ = true;
    return real_.WriteFile(path, bytes);
  }

  std::set<std::string> flushed_before_register_;

 private:
  const std::string register_path_;
  bool register_written_ = false;
  PluginFiles& real_ = SystemPluginFiles();
};

// A power cut right after an install must not leave the register naming a copy, or a backup of the
// game's own file, that never reached the disk.
TEST(SafeInstallTest, TheCopiesAndBackupsReachTheDiskBeforeTheRegisterNamesThem) {
  GameWithPlugins game;
  ASSERT_TRUE(game.Install(0).ok);
  const GameLayout layout = LayoutOf(game.game_, kVersion);
  FlushRecorder files(layout.RegisterPath());

  const InstallResult result = game.Install(2, files);

  ASSERT_TRUE(result.ok);
  XmlDocument document;
  ASSERT_TRUE(document.Load(layout.RegisterPath()));
  const std::vector<std::string> listed = RecordFiles(document, 2);
  ASSERT_FALSE(listed.empty());
  int backups = 0;
  for (const std::string& file : listed) {
    EXPECT_TRUE(files.flushed_before_register_.contains(*layout.ModsFile(file))) << file;
    const std::string backup = *layout.BackupFile(result.install_time, file);
    if (PathExists(backup)) {
      ++backups;
      EXPECT_TRUE(files.flushed_before_register_.contains(backup)) << backup;
    }
  }
  EXPECT_GT(backups, 0);
}

// A file that cannot be set aside takes the uninstall back; when a file set aside before it cannot
// be put back either, the journal stays and the player is told that the next program goes on,
// which it does once the files are free.
TEST(SafeInstallTest, AnUninstallThatCannotTakeAFileBackKeepsItsJournal) {
  GameWithPlugins game;
  const std::string time = game.Install(1).install_time;
  const GameLayout layout = LayoutOf(game.game_, kVersion);
  // The steps go in the record's order, which follows the package's folder as the system lists it.
  XmlDocument document;
  ASSERT_TRUE(document.Load(layout.RegisterPath()));
  const std::vector<std::string> listed = RecordFiles(document, 1);
  ASSERT_EQ(listed.size(), 2u);
  RefusedMoves files(
      {*layout.ModsFile(listed[1]), *layout.ModsFile(listed[0]) + ".uninstall-" + time});

  const UninstallResult result = game.Uninstall(time, files);

  ASSERT_EQ(result.status, UninstallStatus::kStepFailed);
  EXPECT_FALSE(result.failure->taken_back);
  EXPECT_TRUE(PathExists(layout.JournalPath()));
  EXPECT_EQ(FinishInterruptedChange(layout, files), SettleResult::kUnfinished);
  EXPECT_EQ(game.RecordTimes(), std::vector<std::string>{time});

  EXPECT_EQ(SettleInterruptedChange(layout), SettleResult::kSettled);
  EXPECT_TRUE(game.RecordTimes().empty());
  EXPECT_EQ(game.ModsFiles(), GameWithPlugins::Expected({}));
}

TEST(SafeInstallTest, RecordsFromBeforeBackupsKeepFilesOthersListAndDeleteTheRest) {
  GameWithPlugins game;
  const std::string first = game.Install(0).install_time;
  const std::string second = game.Install(2).install_time;
  // As a register written before backups existed holds them.
  fs::remove_all(game.root_.native() / "game/res_zelt" / kVersion / "backup");

  ASSERT_EQ(game.Uninstall(second).status, UninstallStatus::kRemoved);

  Tree expected = GameWithPlugins::Expected({0, 2});
  expected.erase("deep/er/c.txt");
  EXPECT_EQ(game.ModsFiles(), expected);
  ASSERT_EQ(game.Uninstall(first).status, UninstallStatus::kRemoved);
  expected = Tree(kGameFiles.begin(), kGameFiles.end());
  expected.erase("gui/shared.txt");
  expected.erase("res/x.txt");
  EXPECT_EQ(game.ModsFiles(), expected);
}

TEST(ChangeJournalTest, KeepsEveryNameByteForByte) {
  const std::string odd = "a b%c d\\" + Ansi("坦克") + "\\e f";
  ChangeJournal install;
  install.install_time = "123456";
  install.new_folders = {"gui", odd};
  install.new_files = {"gui\\a.txt"};
  install.overwritten_files = {odd, "%41"};
  install.picture = "p.jpg";
  install.package = "123456.wbp";
  install.covered_files = {{"111111", odd, true}, {"222222", "gui\\b", false}};
  ChangeJournal uninstall;
  uninstall.kind = ChangeJournal::Kind::kUninstall;
  uninstall.install_time = "654321";
  uninstall.steps = {{UninstallStep::Action::kRestore, odd, ""},
                     {UninstallStep::Action::kDelete, "a", ""},
                     {UninstallStep::Action::kHandDown, "b", "111111"},
                     {UninstallStep::Action::kDrop, odd, "222222"}};
  for (const ChangeJournal& journal : {install, uninstall}) {
    EXPECT_EQ(ParseJournal(JournalText(journal)), journal);
  }
}

// A journal is obeyed only when it is whole and every name in it stays inside the game: anything
// else, cut short, edited or made by hand, could have the next program delete or overwrite files
// anywhere.
TEST(ChangeJournalTest, RefusesJournalsThatAreNotWholeOrNameWhatLeadsOutside) {
  ChangeJournal install;
  install.install_time = "123456";
  install.new_folders = {"gui"};
  install.new_files = {"gui\\a.txt", "gui\\b.txt"};
  install.overwritten_files = {"gui\\c.txt"};
  install.picture = "p.jpg";
  const std::string whole = JournalText(install);
  ASSERT_TRUE(ParseJournal(whole).has_value());
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    EXPECT_FALSE(ParseJournal(whole.substr(0, cut)).has_value()) << cut;
  }
  std::string edited = whole;
  edited[edited.find("a.txt")] = 'x';
  EXPECT_FALSE(ParseJournal(edited).has_value());

  // Each with a matching end line, as a careful forger would write it.
  for (const char* line :
       {"delete\t..\\..\\outside\\x\n", "delete\t%2E%2E\\x\n", "delete\t\\root\n",
        "delete\tC:\\x\n", "delete\tgui\\a.txt:stream\n", "delete\tgui\\CON.txt\n", "new\t../x\n",
        "folder\t..\n", "picture\t..\\p.jpg\n", "handdown\t..\\1\tgui\\a\n", "drop\t0123\tgui\\a\n",
        "restore\t\n", "move\tgui\\a\n", "package\t..\\123456.wbp\n", "package\tgui\\a.wbp\n",
        "package\t123456.w/bp\n", "under\t0123\tgui\\a\n", "undernew\t111111\t..\\a\n"}) {
    const std::string body = std::string("uninstall\t654321\n") + line;
    EXPECT_FALSE(ParseJournal(body + JournalEndLine(body)).has_value()) << line;
  }
  for (const char* time : {"..\\..\\outside", "0123", "12a", ""}) {
    const std::string body = std::string("install\t") + time + "\n";
    EXPECT_FALSE(ParseJournal(body + JournalEndLine(body)).has_value()) << time;
  }
}

}  // namespace
}  // namespace hangar
