#include "common/file_ops.h"

#include <gtest/gtest.h>

#include <string>

#include "common/native_path.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

TEST(FileOpsTest, FindsAnEntryWhateverTheCaseOfItsAsciiLetters) {
  testing::TempFolder folder;
  const std::string root = folder.ansi();
  ASSERT_TRUE(WriteFileReplacing(JoinPath(root, "WbpInfo"), "info"));
  ASSERT_TRUE(CreateFolder(JoinPath(root, "FILES")));
  // 0x81 0x61 and 0x81 0x41 are two different characters, not one in two letter cases.
  ASSERT_TRUE(WriteFileReplacing(JoinPath(root, "\x81\x61"), "another character"));

  EXPECT_EQ(ReadWholeFile(FindEntryIgnoringCase(root, "wbpinfo")), "info");
  EXPECT_TRUE(IsFolder(FindEntryIgnoringCase(root, "Files")));
  EXPECT_EQ(FindEntryIgnoringCase(root, "\x81\x41"), JoinPath(root, "\x81\x41"));
  EXPECT_EQ(FindEntryIgnoringCase(root, "wbpimg.jpg"), JoinPath(root, "wbpimg.jpg"));
  EXPECT_EQ(FindEntryIgnoringCase(JoinPath(root, "absent"), "x"), JoinPath(root, "absent\\x"));
}

}  // namespace
}  // namespace hangar
