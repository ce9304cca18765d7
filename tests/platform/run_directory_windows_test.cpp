#include <gtest/gtest.h>

#include "platform/run_directory.h"

namespace hangar {
namespace {

TEST(RunDirectoryTest, FolderOfTheProgramWithoutATrailingSeparator) {
  EXPECT_EQ(ProgramFolder(L"C:\\Games\\hangar.exe"), "C:\\Games");
  // A program in a drive's root: its folder is "C:", so that R + "\tmp" is "C:\tmp".
  EXPECT_EQ(ProgramFolder(L"C:\\hangar.exe"), "C:");
  const std::string folder = RunDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '\\');
}

}  // namespace
}  // namespace hangar
