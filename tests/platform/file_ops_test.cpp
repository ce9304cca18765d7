#include "platform/file_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/path_text.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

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

TEST(FileOpsTest, DeleteTreeRefusesAnEmptyPathABareDriveAndABareRoot) {
  for (const char* path : {"", "   ", "C:", "C:\\", "c:/", "\\", "/", "  C:\\", " /"}) {
    SCOPED_TRACE(std::string("path \"") + path + "\"");
    EXPECT_FALSE(DeleteTree(path));
  }
}

// Past MAX_PATH, which Windows programs reach only through paths in the long form.
TEST(FileOpsTest, WorksInFoldersPastMaxPath) {
  testing::TempFolder folder;
  const std::string top = JoinPath(folder.ansi(), std::string(40, 'a'));
  std::string deep = top;
  for (char part = 'b'; deep.size() < 300; ++part) deep = JoinPath(deep, std::string(40, part));
  const std::string file = JoinPath(deep, Ansi("墨梅.txt"));

  ASSERT_TRUE(CreateFolders(deep));
  ASSERT_TRUE(WriteFileReplacing(file, "x"));
  EXPECT_EQ(ReadWholeFile(file), "x");
  const std::vector<FolderEntry> entries = ListFolder(deep);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, Ansi("墨梅.txt"));
  EXPECT_FALSE(entries[0].is_folder);
  EXPECT_TRUE(DeleteTree(top));
  EXPECT_FALSE(PathExists(top));
}

TEST(FileOpsTest, WriteReplacingFailsWhenTheRenameFailsAndLeavesNothingBehind) {
  testing::TempFolder folder;
  // A folder that is not empty cannot be replaced by a file.
  const std::string target = JoinPath(folder.ansi(), "register.xml");
  ASSERT_TRUE(CreateFolder(target));
  ASSERT_TRUE(WriteFileReplacing(JoinPath(target, "inside"), "kept"));

  EXPECT_FALSE(WriteFileReplacing(target, "new"));
  EXPECT_TRUE(IsFolder(target));
  EXPECT_EQ(ReadWholeFile(JoinPath(target, "inside")), "kept");
  EXPECT_EQ(ListFolder(folder.ansi()).size(), 1u);
}

TEST(FileOpsTest, WriteReplacingRefusesAReadOnlyFile) {
  testing::TempFolder folder;
  const std::string target = JoinPath(folder.ansi(), "register.xml");
  ASSERT_TRUE(WriteFileReplacing(target, "old"));
  const fs::path native = NativePath(target);
  // Without any write bit, so that the superuser, who may write it all the same, is refused too.
  fs::permissions(native, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  EXPECT_FALSE(WriteFileReplacing(target, "new"));
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(ListFolder(folder.ansi()).size(), 1u);

  fs::permissions(native, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(WriteFileReplacing(target, "new"));
  EXPECT_EQ(ReadWholeFile(target), "new");
}

TEST(FileOpsTest, ReadWholeFileRefusesAFolderAndAFileOverTheLimit) {
  testing::TempFolder folder;
  const std::string large = JoinPath(folder.ansi(), "large.xml");
  ASSERT_TRUE(WriteFileReplacing(large, ""));
  fs::resize_file(NativePath(large), kMaxWholeFileBytes + 1);

  // Not compared with nullopt: a failure would print all the bytes read.
  EXPECT_FALSE(ReadWholeFile(large).has_value());
  EXPECT_EQ(ReadWholeFile(folder.ansi()), std::nullopt);
  EXPECT_EQ(ReadWholeFile(JoinPath(folder.ansi(), "missing")), std::nullopt);
}

}  // namespace
}  // namespace hangar
