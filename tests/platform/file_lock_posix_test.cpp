/*
 * Checks that FileLock keeps an exclusive flock for as long as the object lives, and does not hold
 * one when the folder is missing.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "common/native_path.h"
#include "formats/plugin_register.h"
#include "platform/file_lock.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

TEST(FileLockTest, HoldsTheLockFileExclusivelyUntilDestroyed) {
  testing::TempFolder folder;
  const std::string lock_path = RegisterLockPath(JoinPath(folder.ansi(), "v.xml"));
  const int probe = ::open(NativePath(lock_path).c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(probe, 0);
  {
    FileLock lock(lock_path);
    EXPECT_TRUE(lock.Held());
    // An flock belongs to the open file description, so this separate open conflicts even within
    // one process; LOCK_NB fails instead of waiting forever.
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
  }
  EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
  ::close(probe);
  EXPECT_FALSE(FileLock(JoinPath(folder.ansi(), "missing\\v.xml.lock")).Held());
}

}  // namespace
}  // namespace hangar
