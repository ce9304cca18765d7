// Ending a process by its program file, on stand-ins that the tests start themselves: copies of
// sleep under names that no other process has, so that nothing else is ever ended.
#include <gtest/gtest.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/native_path.h"
#include "platform/process_by_path.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

extern char** environ;

namespace hangar {
namespace {

namespace fs = std::filesystem;

// A copy of sleep at `program`, run with `first_argument` as the name it is called by.
class StandIn {
 public:
  StandIn(const fs::path& program, const std::string& first_argument) {
    std::error_code error;
    fs::copy_file("/bin/sleep", program, fs::copy_options::skip_existing, error);
    std::string name = first_argument;
    std::string seconds = "600";
    char* argv[] = {name.data(), seconds.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = 0;
    // The spawn returns once the program runs, but its command line shows in /proc only a moment
    // later, when the system has laid out its arguments.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && CommandLine() != first_argument &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~StandIn() {
    if (pid_ > 0 && !ended_) testing::StopChild(pid_);
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  bool Started() const { return pid_ > 0; }
  // Reaps the stand-in when it has ended.
  bool Ended() {
    if (!ended_) ended_ = testing::ChildExited(pid_);
    return ended_;
  }

 private:
  // The first word of the stand-in's command line as /proc shows it.
  std::string CommandLine() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/cmdline");
    std::string first;
    std::getline(file, first, '\0');
    return first;
  }

  pid_t pid_ = 0;
  bool ended_ = false;
};

// A name of this test run's own, ending in ".exe".
std::string OwnName(const char* what) {
  return "hangar-" + std::string(what) + "-" + std::to_string(getpid()) + ".exe";
}

// Waits for the first of the stand-ins to end; how many have ended by then.
int EndedOnceOneHas(std::vector<StandIn*> stand_ins) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const auto ended = [&] {
    return std::count_if(stand_ins.begin(), stand_ins.end(), [](StandIn* s) { return s->Ended(); });
  };
  while (ended() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return static_cast<int>(ended());
}

// The same file name in another folder is another program; a link to our folder is not.
TEST(EndProcessRunningTest, EndsOursAndNotTheProgramOfTheSameNameElsewhere) {
  const testing::TempFolder temp;
  const std::string name = OwnName("tool");
  fs::create_directory(temp.native() / "ours");
  fs::create_directory(temp.native() / "other");
  fs::create_directory_symlink("ours", temp.native() / "link");
  StandIn other(temp.native() / "other" / name, name);
  StandIn ours(temp.native() / "ours" / name, name);
  ASSERT_TRUE(other.Started() && ours.Started());

  EXPECT_TRUE(EndProcessRunning(AnsiPath(temp.native() / "link" / name)));
  EXPECT_EQ(EndedOnceOneHas({&ours, &other}), 1);
  EXPECT_TRUE(ours.Ended());
  EXPECT_FALSE(EndProcessRunning(AnsiPath(temp.native() / "ours" / name)));
  EXPECT_FALSE(other.Ended());
}

// Wine's loader keeps the program that it was given first on its command line, as it was given.
TEST(EndProcessRunningTest, EndsTheProgramThatWineRunsFromOurFile) {
  const testing::TempFolder temp;
  const std::string name = OwnName("wine-program");
  const fs::path loader = temp.native() / "wine64-preloader";
  StandIn other(loader, (temp.native() / "other" / name).string());
  StandIn ours(loader, (temp.native() / "ours" / name).string());
  ASSERT_TRUE(other.Started() && ours.Started());

  EXPECT_TRUE(EndProcessRunning(AnsiPath(temp.native() / "ours" / name)));
  EXPECT_EQ(EndedOnceOneHas({&ours, &other}), 1);
  EXPECT_TRUE(ours.Ended());
}

// Only Wine's loader counts by its command line: any program may call itself anything there.
TEST(EndProcessRunningTest, LeavesOtherProgramsAndSaysWhenThereIsNone) {
  const testing::TempFolder temp;
  const fs::path program = temp.native() / OwnName("named-alike");
  StandIn other(temp.native() / OwnName("other"), program.string());
  ASSERT_TRUE(other.Started());
  EXPECT_FALSE(EndProcessRunning(AnsiPath(program)));
  EXPECT_FALSE(EndProcessRunning(AnsiPath(temp.native() / OwnName("missing"))));
  EXPECT_FALSE(other.Ended());
}

}  // namespace
}  // namespace hangar
