#include <gtest/gtest.h>

#include "platform/run_directory.h"

namespace hangar {
namespace {

TEST(RunDirectoryTest, FolderOfTheProgramWithoutATrailingSeparator) {
  EXPECT_EQ(ProgramFolder("/opt/hangar/hangar"), "/opt/hangar");
  // A program in the root: "" + "\tmp" must never become the system's /tmp.
  EXPECT_EQ(ProgramFolder("/hangar"), "");
  const std::string folder = RunDirectory();
  EXPECT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
}

}  // namespace
}  // namespace hangar
