/*
 * Checks the folders Windows reports by what they have in common, then sets TMP to get one exact
 * result.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/path_text.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/special_folders.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

TEST(SpecialFoldersTest, AreExistingFoldersEndingInABackslash) {
  for (const std::string& folder :
       {DesktopFolder(), TempFolder(), UserConfigFolder(), UserCacheFolder()}) {
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\') << folder;
    EXPECT_TRUE(IsFolder(folder)) << folder;
  }
}

TEST(SpecialFoldersTest, TempFolderFollowsTmpInTheAnsiCodePage) {
  testing::TempFolder temp;
  // In code page 936, E9 5C is one character whose second byte equals a backslash. A look at the
  // last byte alone would leave the separator off.
  const std::string tmp = JoinPath(temp.ansi(), Ansi("临时") + "\xE9\x5C");
  testing::ScopedEnvironment environment;
  environment.Set("TMP", tmp);
  EXPECT_EQ(TempFolder(), tmp + "\\");
}

}  // namespace
}  // namespace hangar
