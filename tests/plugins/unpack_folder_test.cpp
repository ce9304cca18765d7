#include "plugins/unpack_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/owned_name.h"
#include "platform/process.h"
#include "support/ended_process.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

TEST(UnpackFolderTest, CreatesAFolderOfItsOwnNamedForThisProcess) {
  testing::TempFolder temp;
  const std::string root = temp.ansi() + "\\";
  const std::string first = NewUnpackFolder(root);
  const std::string second = NewUnpackFolder(root);

  for (const std::string& folder : {first, second}) {
    ASSERT_TRUE(folder.starts_with(root)) << folder;
    const std::string name = folder.substr(root.size());
    EXPECT_EQ(OwnerOf(name, "modsetup-unpack-"), CurrentProcessId()) << name;
    const std::string number = name.substr(name.rfind('-') + 1);
    EXPECT_GE(number.size(), 6u) << number;
    EXPECT_LE(number.size(), 9u) << number;
    EXPECT_TRUE(IsFolder(folder));
  }
  EXPECT_NE(first, second);
  // Under a root that cannot hold it, the path still names where the unpacking would go.
  const std::string missing_root = root + "absent\\";
  EXPECT_TRUE(NewUnpackFolder(missing_root).starts_with(missing_root));
}

// A killed installer leaves its unpack folder behind; the next one removes it, and nothing that
// belongs to a run still going or to anyone else.
TEST(UnpackFolderTest, RemovesTheFoldersOfEndedRunsOnly) {
  testing::TempFolder temp;
  const std::string ended = std::to_string(testing::EndedProcessId());
  const std::string running = std::to_string(CurrentProcessId());
  const std::vector<std::string> kept = {"modsetup-unpack-" + running + "-100000",
                                         "modsetup-unpack-" + ended, "modsetup-unpack-x-100000",
                                         "123456", "other-" + ended + "-100000"};
  for (const std::string& name : kept) temp.WriteFile(name + "/f", "x");
  temp.WriteFile("modsetup-unpack-" + ended + "-100000/Files/gui/a.txt", "x");
  temp.WriteFile("modsetup-unpack-" + ended + "-100001", "a file");

  const std::string folder = NewUnpackFolder(temp.ansi() + "\\");

  std::vector<std::string> names;
  for (const FolderEntry& entry : ListFolder(temp.ansi())) names.push_back(entry.name);
  std::vector<std::string> expected = kept;
  expected.push_back(folder.substr(temp.ansi().size() + 1));
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST(UnpackFolderTest, FailureTextNamesTheReasonAndTheEntry) {
  UnpackReport report{.problem = UnpackProblem::kNotZip, .entry = ""};
  EXPECT_EQ(UnpackFailureText(report), Ansi("无法解压插件包：不是 ZIP 压缩包"));
  report = {.problem = UnpackProblem::kFolderMissing, .entry = "Files\\" + Ansi("图") + ".dds"};
  EXPECT_EQ(UnpackFailureText(report), Ansi("无法解压插件包：文件夹不存在（Files\\图.dds）"));
}

}  // namespace
}  // namespace hangar
