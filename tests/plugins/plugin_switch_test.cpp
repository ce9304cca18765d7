// Switching plug-ins off and on: what res_mods, the register and the switched-off list hold
// afterwards, also when a step fails or the program is stopped part-way.
#include "plugins/plugin_switch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "plugins/install_engine.h"
#include "plugins/kept_packages.h"
#include "plugins/plugin_register.h"
#include "plugins/register_session.h"
#include "plugins/uninstall_engine.h"
#include "support/faulty_plugin_files.h"
#include "support/file_tree.h"
#include "support/game_layout_of.h"
#include "support/package_builder.h"
#include "support/package_spec.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

constexpr auto& kVersion = kTestGameVersion;

using Tree = testing::FileTree;
using testing::FaultyPluginFiles;
using Files = std::vector<std::pair<std::string, std::string>>;

// Three plug-ins that overwrite each other's files and the game's own.
const Files kGameFiles = {{"gui/shared.txt", "game"}, {"res/x.txt", "game x"}};
// A package's index here is its number in every helper and test below. All three hold
// gui/shared.txt, 0 and 2 also share gui/a.txt, and res/x.txt of package 0 lies over the game's
// own file.
const std::vector<Files> kPackages = {
    {{"gui/shared.txt", "A"}, {"gui/a.txt", "A"}, {"res/x.txt", "A"}},
    {{"gui/shared.txt", "B"}, {"gui/b.txt", "B"}},
    {{"gui/shared.txt", "C"}, {"gui/a.txt", "C"}, {"deep/er/c.txt", "C"}},
};

// Each instance has its own temporary folder holding a game and the three packages, so a test can
// change or break one game and simply make another for its next round.
class SwitchGame {
 public:
  // One spec gives both forms of a package: the unpacked folder that Install copies from and the
  // .wbp it hands over as package_path. Name, version and author have to match what Install
  // passes.
  SwitchGame() {
    for (const auto& [name, content] : kGameFiles) root_.WriteFile(ModsNative() / name, content);
    for (std::size_t i = 0; i < kPackages.size(); ++i) {
      testing::PackageSpec spec = testing::SpecOfFiles(kPackages[i]);
      spec.name = Name(i);
      spec.version = "1";
      spec.author = "me";
      spec.picture = "jpeg " + std::to_string(i);
      testing::WriteUnpacked(root_, "unpack" + std::to_string(i), spec);
      // EXPECT rather than ASSERT, as gtest's fatal assertions cannot be used in a constructor.
      EXPECT_TRUE(testing::BuildPackage(root_.native() / PackageFile(i), spec));
    }
  }

  static std::string Name(std::size_t i) { return "plugin" + std::to_string(i); }
  static std::string PackageFile(std::size_t i) { return "p" + std::to_string(i) + ".wbp"; }
  fs::path ModsNative() const { return root_.native() / "game/res_mods" / kVersion; }
  GameLayout Layout() const { return LayoutOf(game_, kVersion); }

  // The returned InstallTime is the key by which the tests name this install in all later calls.
  std::string Install(std::size_t i) const {
    const InstallResult result =
        InstallPlugin({.game_directory = game_,
                       .game_version = kVersion,
                       .unpack_folder = root_.ansi() + "\\unpack" + std::to_string(i),
                       .name = Name(i),
                       .version = "1",
                       .author = "me",
                       .package_path = root_.ansi() + "\\" + PackageFile(i)});
    EXPECT_TRUE(result.ok);
    return result.install_time;
  }
  // The times are indexed by package, not by position in the order: after {2, 0, 1}, times[2]
  // belongs to the plug-in installed first. A package left out of the order keeps an empty string,
  // as times[2] does after {0, 1}.
  std::vector<std::string> InstallInOrder(const std::vector<std::size_t>& order) const {
    std::vector<std::string> times(kPackages.size());
    for (const std::size_t i : order) times[i] = Install(i);
    return times;
  }

  // Runs on the real file system unless a test passes files that fail or stop at a chosen step.
  SwitchResult Off(const std::string& time, PluginFiles& files = SystemPluginFiles()) const {
    return DisablePlugin(Layout(), time, {}, files);
  }
  // Answers yes to any question about overwriting other plug-ins' files; a test that wants to
  // decline calls EnablePlugin itself.
  SwitchResult On(const std::string& time, PluginFiles& files = SystemPluginFiles()) const {
    return EnablePlugin(
        Layout(), time, [](const std::vector<Overwrite>&) { return true; }, root_.ansi() + "\\", {},
        files);
  }

  // res_mods as installing the packages alone, in that order, over the game's files leaves it.
  static Tree Expected(const std::vector<std::size_t>& packages) {
    // Later packages replace the entries of earlier ones, so the order matters: {0, 2} gives
    // gui/shared.txt and gui/a.txt as "C" and res/x.txt as "A", while {2, 0} gives "A" for all
    // three.
    Tree tree(kGameFiles.begin(), kGameFiles.end());
    for (const std::size_t i : packages) {
      for (const auto& [name, content] : kPackages[i]) tree[name] = content;
    }
    return tree;
  }
  Tree ModsFiles() const { return testing::ReadFileTree(ModsNative(), false); }
  // Covers the whole game folder, so comparing two of these also notices changes under res_zelt,
  // where the kept packages lie, which ModsFiles does not see.
  Tree GameTree() const { return testing::ReadFileTree(root_.native() / "game"); }
  // Keeps the order of the records in the register, so a comparison also checks that a plug-in
  // came back to its own place.
  std::vector<std::string> RecordTimes() const {
    std::vector<std::string> times;
    for (const PluginRecord& record : ReadRegisterRecords(Layout().RegisterPath())) {
      times.push_back(record.install_time);
    }
    return times;
  }
  std::vector<std::string> DisabledTimes() const {
    std::vector<std::string> times;
    for (const DisabledPlugin& plugin : DisabledPlugins(Layout())) {
      times.push_back(plugin.install_time);
    }
    return times;
  }

  // Has to be declared before game_, whose initializer reads it: members are initialized in the
  // order of their declaration.
  testing::TempFolder root_;
  const std::string game_ = root_.ansi() + "\\game";
};

// Works on its own copy, so the caller's order stays as it is. The package must be in the order,
// as erasing end() is undefined.
std::vector<std::size_t> Without(std::vector<std::size_t> order, std::size_t package) {
  order.erase(std::find(order.begin(), order.end(), package));
  return order;
}

// Off takes the files as an uninstall would and lists the plug-in; on puts it back from its kept
// package, under its own InstallTime and in its place: under the copies of the plug-ins installed
// after it, which leaves the game byte for byte as it was.
TEST(PluginSwitchTest, OffAndOnInEveryOrderOfThreePlugins) {
  // Starts sorted because next_permutation returns false once it wraps round to the sorted order;
  // from here the loop sees all six orders. With three plug-ins to switch in each, that makes 18
  // games.
  std::vector<std::size_t> order = {0, 1, 2};
  do {
    for (const std::size_t package : order) {
      SwitchGame game;
      const std::vector<std::string> times = game.InstallInOrder(order);
      const Tree before = game.GameTree();
      SCOPED_TRACE("switching plug-in " + std::to_string(package));

      ASSERT_EQ(game.Off(times[package]).status, SwitchStatus::kDone);
      EXPECT_EQ(game.ModsFiles(), SwitchGame::Expected(Without(order, package)));
      EXPECT_EQ(game.DisabledTimes(), std::vector<std::string>{times[package]});
      EXPECT_TRUE(PackageKeptUnder(game.Layout(), times[package]));

      const SwitchResult on = game.On(times[package]);
      ASSERT_EQ(on.status, SwitchStatus::kDone) << SwitchProblemText(on, game.Layout(), "");
      EXPECT_EQ(on.install_time, times[package]);
      EXPECT_EQ(game.GameTree(), before);

      // And the plug-ins after it uninstall as if it had never been off.
      for (auto later = order.rbegin(); *later != package; ++later) {
        // Goes back from the last install to the one right after the switched plug-in: for order
        // 0, 1, 2 and package 0 it uninstalls 2, then 1. It ends without a bounds check because
        // the package is always in the order.
        ASSERT_EQ(UninstallPlugin(game.Layout(), times[*later]).status, UninstallStatus::kRemoved);
      }
      // What is left is the plug-ins installed before the switched one, then that one on top:
      // order 2, 0, 1 with package 0 leaves {2, 0}, so gui/shared.txt must hold "A".
      std::vector<std::size_t> rest(order.begin(), std::find(order.begin(), order.end(), package));
      rest.push_back(package);
      EXPECT_EQ(game.ModsFiles(), SwitchGame::Expected(rest));
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

// A program stopped at any step leaves the plug-in wholly on or wholly off once the next one
// settled what it left.
TEST(PluginSwitchTest, AStopAtAnyStepLeavesThePluginWhollyOnOrOff) {
  for (const bool switching_on : {false, true}) {
    // Has no upper limit, as the number of steps is not known here: each round moves the stop one
    // step on, until a switch finishes without reaching it.
    for (int at = 1;; ++at) {
      SwitchGame game;
      const std::vector<std::string> times = game.InstallInOrder({0, 1, 2});
      if (switching_on) {
        // Done with the real files, so the step count covers just the switching on that is being
        // tested.
        ASSERT_EQ(game.Off(times[1]).status, SwitchStatus::kDone);
      }
      FaultyPluginFiles files(at, FaultyPluginFiles::Fault::kStopsThere);
      if (switching_on) {
        // The result is ignored: a stopped program would report none, and what counts is what it
        // left on the disk.
        game.On(times[1], files);
      } else {
        game.Off(times[1], files);
      }
      if (!files.Reached()) break;
      SCOPED_TRACE((switching_on ? "on, stopped at step " : "off, stopped at step ") +
                   std::to_string(at));
      // Plays the next program, which works with the real files again.
      ASSERT_EQ(SettleInterruptedChange(game.Layout()), SettleResult::kSettled);

      const std::vector<std::string> records = game.RecordTimes();
      // The register tells which way the change was settled; res_mods and the switched-off list
      // then have to agree with it.
      if (std::find(records.begin(), records.end(), times[1]) == records.end()) {
        EXPECT_EQ(game.ModsFiles(), SwitchGame::Expected({0, 2}));
        EXPECT_EQ(game.DisabledTimes(), std::vector<std::string>{times[1]});
        EXPECT_TRUE(PackageKeptUnder(game.Layout(), times[1]));
        // And it can be switched on from there.
        ASSERT_EQ(game.On(times[1]).status, SwitchStatus::kDone);
      } else {
        EXPECT_TRUE(game.DisabledTimes().empty());
      }
      // Both branches arrive here with the plug-in on. Comparing with times in order also checks
      // that its record stands between those of plug-ins 0 and 2, not at the end.
      EXPECT_EQ(game.RecordTimes(), times);
      EXPECT_EQ(game.ModsFiles(), SwitchGame::Expected({0, 1, 2}));
      EXPECT_FALSE(PathExists(game.Layout().JournalPath()));
    }
  }
}

// One change that fails takes the switch back: the plug-in stays as it was.
TEST(PluginSwitchTest, AFailureAtAnyStepLeavesThePluginAsItWas) {
  for (const bool switching_on : {false, true}) {
    for (int at = 1;; ++at) {
      SwitchGame game;
      const std::vector<std::string> times = game.InstallInOrder({0, 1, 2});
      if (switching_on) {
        ASSERT_EQ(game.Off(times[1]).status, SwitchStatus::kDone);
      }
      // Taken after the preparing switch off, so for switching on it shows the game without
      // plug-in 1.
      const Tree before = game.ModsFiles();
      FaultyPluginFiles files(at, FaultyPluginFiles::Fault::kOneFails);
      const SwitchResult result =
          switching_on ? game.On(times[1], files) : game.Off(times[1], files);
      // Has to come before the check for kDone: a switch that never met the fault is done too, and
      // continuing on it would loop for ever.
      if (!files.Reached()) break;
      if (result.status == SwitchStatus::kDone) continue;  // only the clearing up failed
      SCOPED_TRACE((switching_on ? "on, failed at step " : "off, failed at step ") +
                   std::to_string(at));
      ASSERT_EQ(SettleInterruptedChange(game.Layout()), SettleResult::kSettled);
      EXPECT_EQ(game.ModsFiles(), before);
      EXPECT_EQ(game.DisabledTimes(),
                switching_on ? std::vector<std::string>{times[1]} : std::vector<std::string>{});
      // Holds in both directions, as a plug-in keeps its package while it is on and while it is
      // off.
      EXPECT_TRUE(PackageKeptUnder(game.Layout(), times[1]));
    }
  }
}

// A kept package lasts as long as its plug-in is on or listed as off. Both ways of removing a
// plug-in for good, uninstalling it and removing it while it is off, take the package along.
TEST(PluginSwitchTest, PackagesGoWithTheirPlugins) {
  SwitchGame game;
  const std::vector<std::string> times = game.InstallInOrder({0, 1, 2});
  const GameLayout layout = game.Layout();
  // The kept copy is named after the InstallTime, not after the p0.wbp it was installed from.
  EXPECT_EQ(KeptPackageOf(layout, times[0]), times[0] + ".wbp");

  ASSERT_EQ(UninstallPlugin(layout, times[0]).status, UninstallStatus::kRemoved);
  EXPECT_FALSE(PackageKeptUnder(layout, times[0]));

  ASSERT_EQ(game.Off(times[1]).status, SwitchStatus::kDone);
  ASSERT_EQ(RemoveDisabledPlugin(layout, times[1]).status, SwitchStatus::kDone);
  EXPECT_FALSE(PackageKeptUnder(layout, times[1]));
  EXPECT_TRUE(game.DisabledTimes().empty());
  EXPECT_EQ(game.ModsFiles(), SwitchGame::Expected({2}));
  EXPECT_EQ(game.RecordTimes(), std::vector<std::string>{times[2]});
}

// The same plug-in installed twice shares one kept picture: switched off, it still shows it.
TEST(PluginSwitchTest, APictureStaysWhileASwitchedOffPluginShowsIt) {
  SwitchGame game;
  const std::string first = game.Install(0);
  const std::string second = game.Install(0);
  const GameLayout layout = game.Layout();
  // The picture's file name is made from the plug-in's name alone, which is why both installs
  // arrive at the same file.
  const std::string picture = *layout.PicturePath(PictureFileName(SwitchGame::Name(0)));
  ASSERT_TRUE(PathExists(picture));
  ASSERT_EQ(game.Off(first).status, SwitchStatus::kDone);
  // Now no record in the register uses the picture; just the switched-off entry of the first
  // install still needs it.
  ASSERT_EQ(UninstallPlugin(layout, second).status, UninstallStatus::kRemoved);
  EXPECT_TRUE(PathExists(picture));
  ASSERT_EQ(RemoveDisabledPlugin(layout, first).status, SwitchStatus::kDone);
  EXPECT_FALSE(PathExists(picture));
}

// Each refusal must leave the plug-in in the state it was in, on or off.
TEST(PluginSwitchTest, RefusesWhatItCannotSwitch) {
  SwitchGame game;
  const std::vector<std::string> times = game.InstallInOrder({0, 1});
  const GameLayout layout = game.Layout();
  EXPECT_EQ(game.Off("123456").status, SwitchStatus::kNotFound);
  // This plug-in is on, so it is not among the switched-off ones that can be put back.
  EXPECT_EQ(game.On(times[0]).status, SwitchStatus::kNotFound);

  // Installed before packages were kept: it cannot come back, so it is not switched off.
  fs::remove(game.root_.native() / "game/res_zelt" / kVersion / "packages" /
             KeptPackageOf(layout, times[0]));
  // Taken after the package is removed, so the comparison shows just what the refused switch
  // itself would have changed.
  const Tree before = game.GameTree();
  EXPECT_EQ(game.Off(times[0]).status, SwitchStatus::kNoPackage);
  EXPECT_EQ(game.GameTree(), before);

  // Its package lost while it was off: it stays off, listed.
  ASSERT_EQ(game.Off(times[1]).status, SwitchStatus::kDone);
  fs::remove(game.root_.native() / "game/res_zelt" / kVersion / "packages" /
             KeptPackageOf(layout, times[1]));
  EXPECT_EQ(game.On(times[1]).status, SwitchStatus::kNoPackage);
  EXPECT_EQ(game.DisabledTimes(), std::vector<std::string>{times[1]});

  // Declining to overwrite another plug-in's files keeps it off.
  SwitchGame other;
  const std::vector<std::string> other_times = other.InstallInOrder({0, 1});
  // Plug-in 1 stays on and also holds gui/shared.txt, so bringing plug-in 0 back raises the
  // question that the callback below declines.
  ASSERT_EQ(other.Off(other_times[0]).status, SwitchStatus::kDone);
  const SwitchResult declined = EnablePlugin(
      other.Layout(), other_times[0], [](const std::vector<Overwrite>&) { return false; },
      other.root_.ansi() + "\\");
  EXPECT_EQ(declined.status, SwitchStatus::kOverwriteRefused);
  EXPECT_EQ(other.DisabledTimes(), std::vector<std::string>{other_times[0]});
}

}  // namespace
}  // namespace hangar
