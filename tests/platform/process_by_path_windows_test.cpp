// Ending a process by its program file, on stand-ins that the test starts itself: copies of the
// idle probe under a name that no other process has, so that nothing else is ever ended.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/native_path.h"
#include "platform/process_by_path.h"
#include "platform/run_directory.h"
#include "support/child_program_windows.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

// The same file name in another folder is another program; our path in other capitals is not.
TEST(EndProcessRunningTest, EndsOursWithExitCodeZeroAndNotTheProgramOfTheSameNameElsewhere) {
  const testing::TempFolder temp;
  const std::string name = "hangar-stand-in-" + std::to_string(GetCurrentProcessId()) + ".exe";
  const fs::path probe = NativePath(RunDirectory() + "\\idle_probe.exe");
  for (const char* folder : {"ours", "other"}) {
    ASSERT_TRUE(fs::create_directory(temp.native() / folder));
    ASSERT_TRUE(fs::copy_file(probe, temp.native() / folder / name));
  }
  const testing::ChildProgram other(temp.native() / "other" / name);
  const testing::ChildProgram ours(temp.native() / "ours" / name);
  ASSERT_TRUE(other.Started() && ours.Started());
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  const std::string spelt = AnsiPath(temp.native() / "OURS" / upper);

  EXPECT_TRUE(EndProcessRunning(spelt));
  ASSERT_TRUE(ours.EndsWithin(10000));
  EXPECT_EQ(ours.ExitCode(), 0u);
  EXPECT_FALSE(other.EndsWithin(0));
  EXPECT_FALSE(EndProcessRunning(spelt));
}

TEST(EndProcessRunningTest, SaysWhenThereIsNone) {
  const testing::TempFolder temp;
  EXPECT_FALSE(EndProcessRunning(temp.ansi() + "\\hangar-missing.exe"));
}

}  // namespace
}  // namespace hangar
