/*
 * Checks how a fresh folder for unpacking is made under a root, and how a failed unpacking is put
 * into words for the player.
 */
#include "formats/unpack_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

TEST(UnpackFolderTest, CreatesANumberedFolderOfItsOwn) {
  testing::TempFolder temp;
  const std::string root = temp.ansi() + "\\";
  const std::string first = NewUnpackFolder(root);
  const std::string second = NewUnpackFolder(root);

  for (const std::string& folder : {first, second}) {
    // This has to stop the test on failure, because substr below throws when the path is shorter
    // than the root.
    ASSERT_TRUE(folder.starts_with(root)) << folder;
    const std::string number = folder.substr(root.size());
    EXPECT_GE(number.size(), 6u) << number;
    EXPECT_LE(number.size(), 9u) << number;
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << number;
    EXPECT_TRUE(IsFolder(folder));
  }
  EXPECT_NE(first, second);
  // Under a root that cannot hold it, the path still names where the unpacking would go.
  const std::string missing_root = root + "absent\\";
  EXPECT_TRUE(NewUnpackFolder(missing_root).starts_with(missing_root));
}

TEST(UnpackFolderTest, FailureTextNamesTheReasonAndTheEntry) {
  UnpackReport report{.result = 0, .entry = "", .reason = "不是 ZIP 压缩包"};
  EXPECT_EQ(UnpackFailureText(report), Ansi("无法解压插件包：不是 ZIP 压缩包"));
  // The entry is already ANSI while the reason is not, so only the reason may be converted; with
  // an entry present, its name follows in full-width brackets.
  report = {.result = 0, .entry = "Files\\" + Ansi("图") + ".dds", .reason = "文件夹不存在"};
  EXPECT_EQ(UnpackFailureText(report), Ansi("无法解压插件包：文件夹不存在（Files\\图.dds）"));
}

}  // namespace
}  // namespace hangar
