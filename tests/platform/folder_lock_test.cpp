#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/path_text.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "support/folder_link.h"
#include "support/lock_holder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using State = FolderLock::State;
using testing::LockHolder;

class FolderLockTest : public ::testing::Test {
 protected:
  // The folder's name ends in the trail byte 0x5C, which is no separator.
  FolderLockTest() : folder_(JoinPath(root_.ansi(), Ansi("游戏") + "\xE9\x5C")) {
    EXPECT_TRUE(CreateFolder(folder_));
  }

  testing::TempFolder root_;
  const std::string folder_;
};

TEST_F(FolderLockTest, OneHolderAtATimeAndNothingLeftOnDisk) {
  {
    const FolderLock lock(folder_);
    ASSERT_EQ(lock.state(), State::kHeld);
    LockHolder other(folder_);
    EXPECT_EQ(other.state(), State::kBusy);
  }
  LockHolder after(folder_);
  EXPECT_EQ(after.state(), State::kHeld);
  EXPECT_TRUE(fs::is_empty(NativePath(folder_)));
  EXPECT_EQ(ListFolder(root_.ansi()).size(), 1u);
}

TEST_F(FolderLockTest, TryAgainTakesTheLockOnceItIsGivenBack) {
  LockHolder other(folder_);
  ASSERT_EQ(other.state(), State::kHeld);
  FolderLock lock(folder_);
  EXPECT_EQ(lock.state(), State::kBusy);
  EXPECT_EQ(lock.TryAgain(), State::kBusy);
  other.Release();
  EXPECT_EQ(lock.TryAgain(), State::kHeld);
}

// Whoever spells the folder otherwise (with a trailing separator, through "..", through a linked
// folder) still meets the same lock, while another folder's lock is its own.
TEST_F(FolderLockTest, SpellingsOfOneFolderShareTheLockOthersDoNot) {
  const std::string neighbour = JoinPath(root_.ansi(), "other");
  ASSERT_TRUE(CreateFolder(neighbour));
  ASSERT_TRUE(testing::MakeFolderLink(root_.native() / "alias", NativePath(folder_)));
  const std::string name = folder_.substr(root_.ansi().size() + 1);
  const FolderLock lock(folder_);
  ASSERT_EQ(lock.state(), State::kHeld);
  for (const std::string& spelling :
       {folder_ + "\\", neighbour + "\\..\\" + name, root_.ansi() + "\\alias"}) {
    EXPECT_EQ(LockHolder(spelling).state(), State::kBusy) << spelling;
  }
  EXPECT_EQ(LockHolder(neighbour).state(), State::kHeld);
}

TEST_F(FolderLockTest, NoFolderNoLock) {
  root_.WriteFile("file", "x");
  for (const std::string& path :
       {JoinPath(root_.ansi(), "missing"), JoinPath(root_.ansi(), "file")}) {
    SCOPED_TRACE(path);
    FolderLock lock(path);
    EXPECT_EQ(lock.state(), State::kFailed);
    EXPECT_EQ(lock.TryAgain(), State::kFailed);
  }
}

}  // namespace
}  // namespace hangar
