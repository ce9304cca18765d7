#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/native_path.h"
#include "platform/shell_open.h"
#include "support/scoped_environment.h"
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

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream stream(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line) == 1;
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

// The program runs on its own: no thread of ours waits for it, and it is not our child.
TEST(ShellOpenTest, StartsTheProgramAsNoChildOfOurs) {
  testing::TempFolder temp;
  const fs::path script = temp.native() / "parent.sh";
  temp.WriteFile(script.filename(),
                 "#!/bin/sh\necho $PPID >\"$0.part\"\nmv \"$0.part\" \"$0.out\"\n");
  fs::permissions(script, fs::perms::owner_all);
  ASSERT_TRUE(ShellOpen(AnsiPath(script)));
  ASSERT_TRUE(AppearsWithinSeconds(temp.native() / "parent.sh.out", 10));
  const std::vector<std::string> lines = Lines(temp.native() / "parent.sh.out");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front(), std::to_string(getpid()));
}

// A file marked executable that the system cannot run is reported, not taken for started.
TEST(ShellOpenTest, ReportsAProgramThatCannotStart) {
  testing::TempFolder temp;
  temp.WriteFile("broken",
                 "\x7f"
                 "ELF, not a program");
  fs::permissions(temp.native() / "broken", fs::perms::owner_all);
  EXPECT_FALSE(ShellOpen(temp.ansi() + "\\broken"));
}

TEST(ShellOpenTest, RefusesAnEmptyTargetAndMissingFiles) {
  testing::TempFolder temp;
  EXPECT_FALSE(ShellOpen(""));
  EXPECT_FALSE(ShellOpen(temp.ansi() + "\\wotlauncher.exe"));
  EXPECT_FALSE(ShellOpen(temp.ansi() + "\\missing.txt"));
}

// The test's wine writes down the program it was given and the environment it got.
TEST(OpenWindowsProgramTest, StartsTheProgramThroughWineInChinese) {
  testing::TempFolder temp;
  temp.WriteFile("bin/wine",
                 "#!/bin/sh\n"
                 "out=\"$(dirname \"$0\")/..\"\n"
                 "{ printf '%s\\n' \"$@\"; env; } >\"$out/started.part\"\n"
                 "mv \"$out/started.part\" \"$out/started\"\n");
  fs::permissions(temp.native() / "bin" / "wine", fs::perms::owner_all);
  const fs::path program = temp.native() / "坦克 工具" / "wot.exe";
  temp.WriteFile(program.lexically_relative(temp.native()), "MZ");
  testing::ScopedEnvironment environment;
  environment.Set("PATH", (temp.native() / "bin").string() + ":/usr/bin:/bin")
      .Set("LC_ALL", "C")
      .Set("WINEDLLOVERRIDES", "d3d9=n");

  ASSERT_TRUE(OpenWindowsProgram(AnsiPath(program)));
  ASSERT_TRUE(AppearsWithinSeconds(temp.native() / "started", 10));
  const std::vector<std::string> lines = Lines(temp.native() / "started");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), program.string());
  EXPECT_TRUE(Holds(lines, "LC_ALL=zh_CN.UTF-8"));
  EXPECT_TRUE(Holds(lines, "WINEDEBUG=-all"));
  EXPECT_TRUE(Holds(lines, "WINEDLLOVERRIDES=mscoree,mshtml="));
  EXPECT_TRUE(Holds(lines, "PATH=" + (temp.native() / "bin").string() + ":/usr/bin:/bin"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("LC_ALL="); }),
            1);
}

TEST(OpenWindowsProgramTest, StartsNothingWithoutWineOrTheProgram) {
  testing::TempFolder temp;
  temp.WriteFile("wot.exe", "MZ");
  testing::ScopedEnvironment environment;
  environment.Set("PATH", temp.ansi());
  EXPECT_FALSE(OpenWindowsProgram(temp.ansi() + "\\wot.exe"));
  environment.Set("PATH", "/usr/bin:/bin");
  EXPECT_FALSE(OpenWindowsProgram(temp.ansi() + "\\missing.exe"));
}

}  // namespace
}  // namespace hangar
