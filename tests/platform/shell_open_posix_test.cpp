#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/native_path.h"
#include "platform/shell_open.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

bool AppearsWithinSeconds(const fs::path& path, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The name is full of what a shell would act on; started without one, the program runs and
// nothing else does.
TEST(ShellOpenTest, StartsAnExecutableFileWithoutAShell) {
  testing::TempFolder temp;
  const fs::path script = temp.native() / "启动 a;touch injected $(touch injected2)";
  temp.WriteFile(script.filename(), "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
  fs::permissions(script, fs::perms::owner_all);
  EXPECT_TRUE(ShellOpen(AnsiPath(script)));
  EXPECT_TRUE(AppearsWithinSeconds(temp.native() / "ran", 10));
  EXPECT_FALSE(fs::exists(temp.native() / "injected"));
  EXPECT_FALSE(fs::exists(temp.native() / "injected2"));
  EXPECT_FALSE(fs::exists("injected"));
}

TEST(ShellOpenTest, RefusesAnEmptyTargetAndMissingFiles) {
  testing::TempFolder temp;
  EXPECT_FALSE(ShellOpen(""));
  EXPECT_FALSE(ShellOpen(temp.ansi() + "\\wotlauncher.exe"));
  EXPECT_FALSE(ShellOpen(temp.ansi() + "\\missing.txt"));
}

}  // namespace
}  // namespace hangar
