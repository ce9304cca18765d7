#include "platform/owned_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/path_text.h"
#include "platform/file_ops.h"
#include "platform/process.h"
#include "platform/replacing_write.h"
#include "support/ended_process.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

std::vector<std::string> SortedNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : ListFolder(folder)) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OwnedNameTest, NamesThisProcessAndIsReadBack) {
  const std::string name = OwnedName("p-", 42);
  EXPECT_EQ(name, "p-" + std::to_string(CurrentProcessId()) + "-42");
  EXPECT_EQ(OwnerOf(name, "p-"), CurrentProcessId());

  struct Case {
    const char* name;
    std::optional<long> owner;
  };
  for (const Case& c :
       {Case{"p-12-3", 12}, Case{"p-12", std::nullopt}, Case{"p-12-", std::nullopt},
        Case{"p--3", std::nullopt}, Case{"p-1a-3", std::nullopt}, Case{"q-12-3", std::nullopt},
        Case{"p-12-3x", std::nullopt}, Case{"p-99999999999999999999-3", std::nullopt}}) {
    EXPECT_EQ(OwnerOf(c.name, "p-"), c.owner) << c.name;
  }
}

// A save killed between its temporary file and the rename leaves that file behind; the next
// save of the same file removes it, but not the temporary file of a save still going on, nor
// another file's.
TEST(OwnedNameTest, SavingRemovesTheTemporaryFilesOfEndedSaves) {
  testing::TempFolder folder;
  const std::string ended = std::to_string(testing::EndedProcessId());
  const std::string running = std::to_string(CurrentProcessId());
  const std::vector<std::string> kept = {"v.xml.saving-" + running + "-1",
                                         "w.xml.saving-" + ended + "-1", "v.xml.tmp~5"};
  for (const std::string& name : kept) folder.WriteFile(name, "x");
  folder.WriteFile("v.xml.saving-" + ended + "-2", "half a register");

  ASSERT_TRUE(WriteFileReplacing(JoinPath(folder.ansi(), "v.xml"), "new"));

  std::vector<std::string> expected = kept;
  expected.push_back("v.xml");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedNames(folder.ansi()), expected);
}

}  // namespace
}  // namespace hangar
