#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/path_text.h"
#include "platform/file_ops.h"
#include "platform/folder_lock.h"
#include "platform/native_path.h"
#include "platform/windows/wide_text.h"
#include "support/lock_holder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

using State = FolderLock::State;

// "C:\PROGRA~1\..." and "C:\Program Files\..." are one folder, and one lock.
TEST(FolderLockWindowsTest, TheShortAndTheLongNameShareTheLock) {
  testing::TempFolder root;
  const std::string folder = JoinPath(root.ansi(), "A Long Folder Name");
  ASSERT_TRUE(CreateFolder(folder));
  std::wstring short_name(MAX_PATH, L'\0');
  const DWORD length = GetShortPathNameW(NativePath(folder).c_str(), short_name.data(), MAX_PATH);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
  short_name.resize(length);
  ASSERT_NE(WideToAnsi(short_name), folder);

  const FolderLock lock(folder);

  ASSERT_EQ(lock.state(), State::kHeld);
  EXPECT_EQ(testing::LockHolder(WideToAnsi(short_name)).state(), State::kBusy);
}

}  // namespace
}  // namespace hangar
