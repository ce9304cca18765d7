#include "platform/folder_tree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/path_text.h"
#include "platform/replacing_write.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

TEST(ReadFolderTest, TellsAFolderThatCannotBeReadFromAnEmptyOne) {
  testing::TempFolder folder;
  ASSERT_TRUE(WriteFileReplacing(JoinPath(folder.ansi(), "file.txt"), "x"));
  ASSERT_TRUE(CreateFolder(JoinPath(folder.ansi(), "empty")));

  const std::optional<std::vector<FolderEntry>> empty =
      ReadFolder(JoinPath(folder.ansi(), "empty"));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  for (const std::string name : {"missing", "file.txt"}) {
    EXPECT_FALSE(ReadFolder(JoinPath(folder.ansi(), name)).has_value()) << name;
  }
  EXPECT_FALSE(ReadFolder("").has_value());
}

}  // namespace
}  // namespace hangar
