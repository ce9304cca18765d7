#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/ansi_text.h"
#include "common/native_path.h"
#include "formats/plugin_register.h"
#include "platform/file_lock.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

// A second handle of the lock file, as another process would open it.
class LockProbe {
 public:
  explicit LockProbe(const std::string& lock_path)
      : file_(CreateFileW(NativePath(lock_path).c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~LockProbe() {
    if (Opened()) CloseHandle(file_);
  }
  LockProbe(const LockProbe&) = delete;
  LockProbe& operator=(const LockProbe&) = delete;

  bool Opened() const { return file_ != INVALID_HANDLE_VALUE; }

  // Takes the lock without waiting and gives it back at once.
  bool CanLock() const {
    OVERLAPPED from_start{};
    if (!LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &from_start)) {
      return false;
    }
    UnlockFileEx(file_, 0, MAXDWORD, MAXDWORD, &from_start);
    return true;
  }

 private:
  HANDLE file_;
};

TEST(FileLockTest, HoldsTheLockFileExclusivelyUntilDestroyed) {
  testing::TempFolder folder;
  // The folder's name ends in the trail byte 0x5C.
  const std::string game = JoinPath(folder.ansi(), Ansi("游戏") + "\xE9\x5C");
  ASSERT_TRUE(CreateDirectoryW(NativePath(game).c_str(), nullptr));
  const std::string lock_path = RegisterLockPath(JoinPath(game, "v.xml"));
  const LockProbe probe(lock_path);
  ASSERT_TRUE(probe.Opened());
  {
    FileLock lock(lock_path);
    EXPECT_TRUE(lock.Held());
    EXPECT_FALSE(probe.CanLock());
  }
  EXPECT_TRUE(probe.CanLock());
  EXPECT_FALSE(FileLock(JoinPath(folder.ansi(), "missing\\v.xml.lock")).Held());
}

}  // namespace
}  // namespace hangar
