// Ending a process by its program's name, on stand-ins that the test starts itself: copies of
// the idle probe under a name that no other process has, so that nothing else is ever ended.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/native_path.h"
#include "common/run_directory.h"
#include "platform/process_by_name.h"
#include "support/child_program_windows.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

TEST(EndFirstProcessNamedTest, EndsTheFirstOfTwoWithExitCodeZero) {
  const testing::TempFolder temp;
  const std::string name = "hangar-stand-in-" + std::to_string(GetCurrentProcessId()) + ".exe";
  const fs::path program = temp.native() / name;
  ASSERT_TRUE(fs::copy_file(NativePath(RunDirectory() + "\\idle_probe.exe"), program));
  const testing::ChildProgram first(program);
  const testing::ChildProgram second(program);
  ASSERT_TRUE(first.Started() && second.Started());
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);

  EXPECT_TRUE(EndFirstProcessNamed(upper));
  const HANDLE both[] = {first.Handle(), second.Handle()};
  ASSERT_LT(WaitForMultipleObjects(2, both, FALSE, 10000), WAIT_OBJECT_0 + 2);
  EXPECT_NE(first.ExitCode().has_value(), second.ExitCode().has_value());
  EXPECT_EQ(first.ExitCode().value_or(second.ExitCode().value_or(1)), 0u);
}

TEST(EndFirstProcessNamedTest, SaysWhenThereIsNone) {
  EXPECT_FALSE(
      EndFirstProcessNamed("hangar-missing-" + std::to_string(GetCurrentProcessId()) + ".exe"));
}

}  // namespace
}  // namespace hangar
