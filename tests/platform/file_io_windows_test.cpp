/*
 * Checks whole-file reads and replacing writes where Windows itself gets in the way: a target held
 * open elsewhere, a device name, a read-only file. A refused write must return false and leave the
 * old content readable.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/path_text.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

// A handle of the file as another program opens it: a reader that does not share deletion.
class OpenWithoutDeleteSharing {
 public:
  // Without FILE_SHARE_DELETE in the share mode, Windows lets nobody delete the file or rename
  // another over it while this handle is open.
  explicit OpenWithoutDeleteSharing(const std::string& path)
      : file_(CreateFileW(NativePath(path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~OpenWithoutDeleteSharing() {
    if (Opened()) CloseHandle(file_);
  }
  // A copy would close the same handle a second time.
  OpenWithoutDeleteSharing(const OpenWithoutDeleteSharing&) = delete;
  OpenWithoutDeleteSharing& operator=(const OpenWithoutDeleteSharing&) = delete;

  bool Opened() const { return file_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE file_;
};

TEST(FileIoWindowsTest, AWriteThatAnOpenFileRefusesFailsAndLeavesTheOldContent) {
  testing::TempFolder folder;
  const std::string target = JoinPath(folder.ansi(), "v.xml");
  ASSERT_TRUE(WriteFileReplacing(target, "old"));
  {
    // The inner scope closes this handle before the last write, which succeeds only once the file
    // is free.
    const OpenWithoutDeleteSharing reader(target);
    ASSERT_TRUE(reader.Opened());
    // Our own read shares deletion, so it works while the other reader holds the file.
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_FALSE(WriteFileReplacing(target, "new"));
  }
  EXPECT_EQ(ReadWholeFile(target), "old");
  // Only the target itself may remain: a refused write leaves no temporary file beside it.
  EXPECT_EQ(ListFolder(folder.ansi()).size(), 1u);
  EXPECT_TRUE(WriteFileReplacing(target, "new"));
  EXPECT_EQ(ReadWholeFile(target), "new");
}

TEST(FileIoWindowsTest, ReadWholeFileRefusesDevices) {
  for (const char* device : {"NUL", "\\\\.\\NUL"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(ReadWholeFile(device), std::nullopt);
  }
}

TEST(FileIoWindowsTest, WriteReplacingRefusesAFileWithTheReadOnlyAttribute) {
  testing::TempFolder folder;
  const std::string target = JoinPath(folder.ansi(), "v.xml");
  ASSERT_TRUE(WriteFileReplacing(target, "old"));
  ASSERT_TRUE(SetFileAttributesW(NativePath(target).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(WriteFileReplacing(target, "new"));
  EXPECT_EQ(ReadWholeFile(target), "old");
  // Windows by default refuses to delete a read-only file, so the attribute is cleared to make it
  // removable again.
  ASSERT_TRUE(SetFileAttributesW(NativePath(target).c_str(), FILE_ATTRIBUTE_NORMAL));
}

}  // namespace
}  // namespace hangar
