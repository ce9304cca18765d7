// modctl killed at random moments of an install, an uninstall or a move to a new game version:
// the next modctl run leaves every record whole or gone, no file without a record, no torn file,
// and registers that load.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/native_path.h"
#include "plugins/change_journal.h"
#include "plugins/kept_packages.h"
#include "plugins/plugin_register.h"
#include "plugins/plugin_switch.h"
#include "support/file_tree.h"
#include "support/game_layout_of.h"
#include "support/package_builder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using Tree = testing::FileTree;

constexpr auto& kVersion = kTestGameVersion;
constexpr char kNewVersion[] = "0.9.20.0";
constexpr int kBigFiles = 300;
// Under the address sanitizer every run of modctl is many times slower: fewer kills there, as what
// the sanitizer looks for shows in a few runs as well as in many.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRuns = 6;
#else
constexpr int kRuns = 40;
#endif

// The first few names whose bytes differ, or that only one side has: "" when the trees are equal.
std::string Difference(const Tree& actual, const Tree& expected) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : actual) {
    const auto other = expected.find(name);
    if (other == expected.end() || other->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : expected) {
    if (!actual.contains(name)) names.push_back("missing " + name);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < 5; ++i) text += " " + names[i];
  if (names.size() > 5) text += " and " + std::to_string(names.size() - 5) + " more";
  return text;
}

// Big enough that a kill can land inside a copy.
std::string Content(const std::string& owner, int index) {
  std::string text;
  while (text.size() < 16384) text += owner + " " + std::to_string(index) + "\n";
  return text;
}

testing::PackageSpec Spec(const std::string& name, int first, int count) {
  testing::PackageSpec spec{.name = name, .version = "1", .author = "me"};
  for (int i = first; i < first + count; ++i) {
    const std::string file = "f" + std::to_string(i % 10) + "/file" + std::to_string(i) + ".txt";
    spec.file_list.push_back("f" + std::to_string(i % 10) + "\\file" + std::to_string(i) + ".txt");
    spec.files.emplace_back(file, Content(name, i));
  }
  return spec;
}

pid_t StartModctl(const std::vector<std::string>& arguments, const fs::path& tmp) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("TMPDIR", tmp.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(MODCTL_PATH)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(MODCTL_PATH, argv.data());
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A game with its own file and an earlier plug-in, and the 300-file package that overwrites
// one file of each.
class KilledModctlTest : public ::testing::Test {
 protected:
  KilledModctlTest() {
    EXPECT_TRUE(testing::BuildPackage(packages_.native() / "earlier.wbp", Spec("earlier", 0, 2)));
    EXPECT_TRUE(testing::BuildPackage(packages_.native() / "big.wbp", Spec("big", 1, kBigFiles)));
  }

  void NewGame() {
    game_ = std::make_unique<testing::TempFolder>();
    game_->WriteFile(fs::path("res_mods") / kVersion / "f2/file2.txt", "the game's own");
    game_->WriteFile(fs::path("res_mods") / kVersion / "f3/file9999.txt", "the game's own");
    fs::create_directories(game_->native() / "tmp");
    ASSERT_EQ(Run({"install", (packages_.native() / "earlier.wbp").string()}), 0);
  }

  // Also a patch's new version, with files of its own and the earlier plug-in installed there.
  void NewGameWithNewVersion() {
    NewGame();
    game_->WriteFile(fs::path("res_mods") / kNewVersion / "f2/file2.txt", "the new game's own");
    game_->WriteFile(fs::path("res_mods") / kNewVersion / "f4/file4.txt", "the new game's own");
    ASSERT_EQ(Run({"install", (packages_.native() / "earlier.wbp").string()}, kNewVersion), 0);
    ASSERT_EQ(Run({"install", (packages_.native() / "big.wbp").string()}), 0);
  }

  std::vector<std::string> Arguments(std::vector<std::string> command,
                                     const char* version = kVersion) const {
    std::vector<std::string> arguments{"--game", game_->native().string(), "--version", version};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
  }
  int Run(const std::vector<std::string>& command, const char* version = kVersion) const {
    return Wait(StartModctl(Arguments(command, version), game_->native() / "tmp"));
  }
  // Started, then killed after `delay`.
  void RunKilled(const std::vector<std::string>& command, std::chrono::microseconds delay) const {
    const pid_t pid = StartModctl(Arguments(command), game_->native() / "tmp");
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    Wait(pid);
  }
  std::chrono::microseconds TimeOf(const std::vector<std::string>& command) const {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(command), 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }

  fs::path Mods(const char* version = kVersion) const {
    return game_->native() / "res_mods" / version;
  }
  std::vector<PluginRecord> Records(const char* version) const {
    const auto records = LoadRegisterRecords(LayoutOf(Game(), version).RegisterPath());
    EXPECT_TRUE(records.has_value());
    return records.value_or(std::vector<PluginRecord>());
  }
  // Every plug-in of the version uninstalled, last first.
  void UninstallAll(const char* version) const {
    const std::vector<PluginRecord> records = Records(version);
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
      ASSERT_EQ(Run({"uninstall", record->install_time}, version), 0) << record->name;
    }
  }
  std::string Game() const { return AnsiPath(game_->native()); }
  // The big package's record, or "" when there is none; fails when the register does not load.
  std::string BigRecord() const {
    const auto records = LoadRegisterRecords(LayoutOf(Game(), kVersion).RegisterPath());
    EXPECT_TRUE(records.has_value());
    for (const PluginRecord& record : records.value_or(std::vector<PluginRecord>())) {
      if (record.name == "big") return record.install_time;
    }
    return "";
  }
  void ExpectNothingLeftOver() const {
    for (const char* version : {kVersion, kNewVersion}) {
      EXPECT_FALSE(fs::exists(NativePath(LayoutOf(Game(), version).JournalPath())));
    }
    // A register's or journal's write cut short is cleared by its next write; a copy's, by the
    // settling.
    for (const auto& entry : fs::recursive_directory_iterator(game_->native() / "res_mods")) {
      EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos)
          << entry.path();
    }
  }

  testing::TempFolder packages_;
  std::unique_ptr<testing::TempFolder> game_;
  std::mt19937 random_{20261216};
};

TEST_F(KilledModctlTest, AKilledInstallIsWholeOrGone) {
  NewGame();
  const Tree before = testing::ReadFileTree(Mods(), true);
  const auto full_time = TimeOf({"install", (packages_.native() / "big.wbp").string()});
  const Tree installed = testing::ReadFileTree(Mods(), false);
  int whole = 0;
  for (int run = 0; run < kRuns; ++run) {
    NewGame();
    const auto delay = std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, full_time.count())(random_));
    RunKilled({"install", (packages_.native() / "big.wbp").string()}, delay);
    ASSERT_EQ(Run({"list"}), 0);
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    if (BigRecord().empty()) {
      EXPECT_EQ(Difference(testing::ReadFileTree(Mods(), true), before), "");
    } else {
      EXPECT_EQ(Difference(testing::ReadFileTree(Mods(), false), installed), "");
      ++whole;
    }
    ExpectNothingLeftOver();
  }
  RecordProperty("whole", whole);
}

TEST_F(KilledModctlTest, AKilledUninstallIsFinishedOrNotBegun) {
  NewGame();
  const Tree before = testing::ReadFileTree(Mods(), false);
  ASSERT_EQ(Run({"install", (packages_.native() / "big.wbp").string()}), 0);
  const Tree installed = testing::ReadFileTree(Mods(), false);
  const auto full_time = TimeOf({"uninstall", BigRecord()});
  for (int run = 0; run < kRuns; ++run) {
    NewGame();
    ASSERT_EQ(Run({"install", (packages_.native() / "big.wbp").string()}), 0);
    const auto delay = std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, full_time.count())(random_));
    RunKilled({"uninstall", BigRecord()}, delay);
    ASSERT_EQ(Run({"list"}), 0);
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    EXPECT_EQ(
        Difference(testing::ReadFileTree(Mods(), false), BigRecord().empty() ? before : installed),
        "");
    ExpectNothingLeftOver();
  }
}

// Runs alternate between switching the big plug-in off and on again: each kill leaves it wholly
// on, recorded with all its files, or wholly off, listed with its package and none of its files.
TEST_F(KilledModctlTest, AKilledSwitchLeavesThePluginWhollyOnOrOff) {
  NewGame();
  const Tree before = testing::ReadFileTree(Mods(), false);
  ASSERT_EQ(Run({"install", (packages_.native() / "big.wbp").string()}), 0);
  const Tree installed = testing::ReadFileTree(Mods(), false);
  const std::string time = BigRecord();
  const auto full_time = TimeOf({"disable", time});
  for (int run = 0; run < kRuns; ++run) {
    NewGame();
    ASSERT_EQ(Run({"install", (packages_.native() / "big.wbp").string()}), 0);
    const std::string big = BigRecord();
    const bool switching_on = run % 2 == 1;
    if (switching_on) {
      ASSERT_EQ(Run({"disable", big}), 0);
    }
    const auto delay = std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, full_time.count() * 2)(random_));
    RunKilled({switching_on ? "enable" : "disable", big}, delay);
    ASSERT_EQ(Run({"list"}), 0);
    SCOPED_TRACE(std::string(switching_on ? "enable" : "disable") + " killed after " +
                 std::to_string(delay.count()) + " us");
    const std::vector<DisabledPlugin> off = DisabledPlugins(LayoutOf(Game(), kVersion));
    if (BigRecord().empty()) {
      EXPECT_EQ(Difference(testing::ReadFileTree(Mods(), false), before), "");
      ASSERT_EQ(off.size(), 1u);
      EXPECT_EQ(off[0].install_time, big);
      EXPECT_TRUE(PackageKeptUnder(LayoutOf(Game(), kVersion), big));
    } else {
      EXPECT_EQ(Difference(testing::ReadFileTree(Mods(), false), installed), "");
      EXPECT_TRUE(off.empty());
    }
    ExpectNothingLeftOver();
  }
}

// Whichever version the next run opens first, the move is found not begun or whole; run again
// and then undone plug-in by plug-in, it leaves each version with its own files.
TEST_F(KilledModctlTest, AKilledMigrationIsBackOrOn) {
  const std::vector<std::string> migrate{"migrate", "--from", kVersion, "--to", kNewVersion};
  NewGameWithNewVersion();
  const Tree old_before = testing::ReadFileTree(Mods(kVersion), false);
  const Tree new_before = testing::ReadFileTree(Mods(kNewVersion), false);
  ASSERT_EQ(Run({"uninstall", BigRecord()}), 0);
  ASSERT_EQ(Run({"uninstall", Records(kVersion).at(0).install_time}), 0);
  const Tree old_game = testing::ReadFileTree(Mods(kVersion), false);
  UninstallAll(kNewVersion);
  const Tree new_game = testing::ReadFileTree(Mods(kNewVersion), false);
  NewGameWithNewVersion();
  const auto full_time = TimeOf(migrate);
  const Tree moved = testing::ReadFileTree(Mods(kNewVersion), false);
  ASSERT_EQ(testing::ReadFileTree(Mods(kVersion), false), old_game);
  int on = 0;
  for (int run = 0; run < kRuns; ++run) {
    NewGameWithNewVersion();
    const auto delay = std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, full_time.count())(random_));
    RunKilled(migrate, delay);
    const bool old_first = run % 2 == 0;
    ASSERT_EQ(Run({"list"}, old_first ? kVersion : kNewVersion), 0);
    ASSERT_EQ(Run({"list"}, old_first ? kNewVersion : kVersion), 0);
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    ExpectNothingLeftOver();
    if (Records(kVersion).empty()) {
      ++on;
    } else {
      EXPECT_EQ(Difference(testing::ReadFileTree(Mods(kVersion), false), old_before), "");
      EXPECT_EQ(Difference(testing::ReadFileTree(Mods(kNewVersion), false), new_before), "");
      ASSERT_EQ(Run(migrate), 0);
    }
    EXPECT_EQ(Difference(testing::ReadFileTree(Mods(kVersion), false), old_game), "");
    EXPECT_EQ(Difference(testing::ReadFileTree(Mods(kNewVersion), false), moved), "");
    EXPECT_EQ(Records(kNewVersion).size(), 3u);
    UninstallAll(kNewVersion);
    EXPECT_EQ(Difference(testing::ReadFileTree(Mods(kNewVersion), false), new_game), "");
  }
  RecordProperty("on", on);
}

}  // namespace
}  // namespace hangar
