/*
 * Installs plug-ins through the fixture, damages their files, hashes or register on disk, and
 * looks at what CheckInstalledFiles makes of it. Damage is reported per register record, in order
 * of installation. A file that two plug-ins share counts only for the one whose copy is in place,
 * so the order of the Install calls matters. The last test holds the register's lock to see the
 * check give up.
 */
#include "plugins/integrity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "plugins/file_hashes.h"
#include "plugins/install_engine.h"
#include "plugins/integrity_fixture.h"
#include "plugins/plugin_register.h"
#include "plugins/uninstall_engine.h"
#include "support/game_layout_of.h"
#include "support/lock_holder.h"
#include "support/package_spec.h"
#include "support/temp_folder.h"

namespace hangar {

// Lets gtest print a DamagedFile in failure messages. It has to stand in hangar itself, because
// argument-dependent lookup would not find it in the unnamed namespace below.
void PrintTo(const DamagedFile& file, std::ostream* out) {
  *out << static_cast<int>(file.damage) << " " << file.file;
}

namespace {

namespace fs = std::filesystem;
using Damage = DamagedFile::Damage;

using IntegrityTest = testing::IntegrityFixture;

TEST_F(IntegrityTest, FindsChangedAndMissingFilesOfTheRecordWhoseCopyIsThere) {
  fs::create_directories(root_.native() / "game");
  // Both packages bring gui/shared.txt: the second install overwrites the first one's copy, yet
  // both records must pass while nothing is edited.
  const std::string first = Install("first", {{"gui/a.txt", "a"}, {"gui/shared.txt", "first"}});
  const std::string second = Install("second", {{"gui/shared.txt", "second"}, {"gui/b.txt", "b"}});
  for (const RecordIntegrity& record : Check()) {
    EXPECT_TRUE(record.checked);
    EXPECT_TRUE(record.damaged.empty()) << record.name;
  }

  WriteFileReplacing(Mods("gui\\a.txt"), "edited");
  WriteFileReplacing(Mods("gui\\shared.txt"), "edited");
  RemoveFile(Mods("gui\\b.txt"));

  const std::vector<RecordIntegrity> checks = Check();
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0].install_time, first);
  // The shared file is the second plug-in's copy: only the second is blamed for it.
  EXPECT_EQ(checks[0].damaged, (std::vector<DamagedFile>{{"gui\\a.txt", Damage::kChanged}}));
  EXPECT_THAT(checks[1].damaged,
              ::testing::UnorderedElementsAre(DamagedFile{"gui\\shared.txt", Damage::kChanged},
                                              DamagedFile{"gui\\b.txt", Damage::kMissing}));
  // Built by hand, because the order in which the check lists damaged files is not fixed and
  // DamageLines keeps the order it is given.
  RecordIntegrity lines;
  lines.damaged = {{"gui\\b.txt", Damage::kMissing}, {"gui\\shared.txt", Damage::kChanged}};
  EXPECT_EQ(DamageLines(lines),
            Ansi("缺失：") + "gui\\b.txt\n" + Ansi("已改动：") + "gui\\shared.txt");

  // Uninstalling the second puts the first one's copy back, which is whole.
  ASSERT_EQ(UninstallPlugin(LayoutOf(game_, kVersion), second).status, UninstallStatus::kRemoved);
  // The hash file goes away together with its record.
  EXPECT_FALSE(PathExists(*LayoutOf(game_, kVersion).HashesPath(second)));
  ASSERT_EQ(Check().size(), 1u);
  // The edited shared.txt is gone too, so only a.txt, which the uninstall did not touch, is still
  // reported.
  EXPECT_EQ(Check()[0].damaged, (std::vector<DamagedFile>{{"gui\\a.txt", Damage::kChanged}}));
}

TEST_F(IntegrityTest, RecordsWithoutHashesAreNotCheckedAndAnUnreadableRegisterIsNoAnswer) {
  fs::create_directories(root_.native() / "game");
  const std::string time = Install("old", {{"gui/a.txt", "a"}});
  RemoveFile(*LayoutOf(game_, kVersion).HashesPath(time));
  // With the file gone as well, a check that ignored the lack of hashes would report it missing.
  RemoveFile(Mods("gui\\a.txt"));
  ASSERT_EQ(Check().size(), 1u);
  EXPECT_FALSE(Check()[0].checked);
  EXPECT_TRUE(Check()[0].damaged.empty());

  // Asks for the status directly, since Check() passes on only the list.
  WriteFileReplacing(LayoutOf(game_, kVersion).RegisterPath(), "<broken");
  EXPECT_EQ(CheckInstalledFiles(LayoutOf(game_, kVersion)).status,
            InstalledFilesCheck::Status::kRegisterUnreadable);
}

// Checked against a settled register: while another program keeps it, there is no answer rather
// than one taken half-way through that program's change.
TEST_F(IntegrityTest, ChecksOnlyUnderTheRegistersLock) {
  fs::create_directories(root_.native() / "game");
  Install("one", {{"gui/a.txt", "a"}});
  testing::LockHolder other(LayoutOf(game_, kVersion).RegisterFolder());
  // Makes sure that the busy answer below comes from this lock.
  ASSERT_EQ(other.state(), FolderLock::State::kHeld);
  // A wait limit of zero, so the test does not sit out the default wait.
  const InstalledFilesCheck busy =
      CheckInstalledFiles(LayoutOf(game_, kVersion), {std::chrono::milliseconds(0), {}});
  EXPECT_EQ(busy.status, InstalledFilesCheck::Status::kNotSettled);
  EXPECT_EQ(busy.settle, SettleResult::kBusy);
  // The same call succeeds once the lock is free, which shows that the lock alone stood in the
  // way.
  other.Release();
  EXPECT_EQ(CheckInstalledFiles(LayoutOf(game_, kVersion)).checks.size(), 1u);
}

}  // namespace
}  // namespace hangar
