/*
 * Installs two plug-ins, then spoils them in ways that need POSIX calls: installed files become a
 * pipe and a link to an endless device, and the other plug-in's hash file becomes nonsense. One
 * check must then report the first as unreadable files and the second as damaged hashes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "plugins/install_engine.h"
#include "plugins/integrity.h"
#include "plugins/integrity_fixture.h"
#include "support/game_layout_of.h"
#include "support/package_spec.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using Damage = DamagedFile::Damage;

using IntegrityPosixTest = testing::IntegrityFixture;

TEST_F(IntegrityPosixTest, ReadsRegularFilesOnlyAndTellsUnreadableFilesAndDamagedHashesApart) {
  fs::create_directories(root_.native() / "game");
  const std::string piped = Install("piped", {{"gui/fifo.txt", "a"}, {"gui/zero.txt", "z"}});
  const std::string damaged = Install("damaged", {{"gui/b.txt", "b"}});
  // The installed files go first, because mkfifo and create_symlink both fail on a name that
  // exists.
  RemoveFile(Mods("gui\\fifo.txt"));
  RemoveFile(Mods("gui\\zero.txt"));
  // Opening a pipe without a writer blocks, and /dev/zero never ends: a check that read either one
  // would hang.
  ASSERT_EQ(::mkfifo(NativePath(Mods("gui\\fifo.txt")).c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", NativePath(Mods("gui\\zero.txt")));
  WriteFileReplacing(*LayoutOf(game_, kVersion).HashesPath(damaged), "not a hash\tgui\\b.txt\n");

  const std::vector<RecordIntegrity> checks = Check();
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_THAT(checks[0].damaged,
              ::testing::UnorderedElementsAre(DamagedFile{"gui\\fifo.txt", Damage::kUnreadable},
                                              DamagedFile{"gui\\zero.txt", Damage::kUnreadable}));
  // Without usable hashes nothing was compared, so the record counts as unchecked.
  EXPECT_FALSE(checks[1].checked);
  EXPECT_TRUE(checks[1].hashes_damaged);
  EXPECT_EQ(DamageLines(checks[1]), Ansi("校验值文件损坏"));
}

}  // namespace
}  // namespace hangar
