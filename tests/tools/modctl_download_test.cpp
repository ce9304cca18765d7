// modctl download against a server that misbehaves on request: the options reach the download
// component, and what stands at FILE.part is never followed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "support/fault_server.h"
#include "support/temp_folder.h"

extern char** environ;

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::FaultServer;
using testing::FaultServerBody;
using testing::TempFolder;

struct ModctlRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class ModctlDownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<FaultServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override { ASSERT_TRUE(server_->Started()); }

  // Runs the built modctl with its output in files, so that no terminal is involved.
  ModctlRun Modctl(const std::vector<std::string>& arguments) const {
    const std::string out = (folder_.native() / "out").string();
    const std::string err = (folder_.native() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(MODCTL_PATH)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    ModctlRun run;
    if (posix_spawn(&pid, MODCTL_PATH, &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadWholeFile(AnsiPath(out)).value_or("");
    run.err = ReadWholeFile(AnsiPath(err)).value_or("");
    return run;
  }

  std::string File() const { return (folder_.native() / "下载.zip").string(); }
  std::string Part() const { return File() + ".part"; }

  static inline std::unique_ptr<FaultServer> server_;
  TempFolder folder_;
};

// A body without a length at 10 MB/s would take 7 minutes to reach the 4 GB of the default.
TEST_F(ModctlDownloadTest, EndlessBodyStopsAtTheSizeLimitGiven) {
  const std::string url = server_->Url("nolength", std::int64_t{1} << 50, "rate=10000000");

  const ModctlRun run = Modctl({"download", "--max-size", "100000", url, File()});

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.err.ends_with("下载失败：文件超过大小上限：100000 字节\n")) << run.err;
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(Part()));
}

TEST_F(ModctlDownloadTest, SizeLimitThatIsNoPositiveNumberShowsTheUsage) {
  for (const char* value : {"0", "-1", "x", "4GB", "99999999999999999999"}) {
    const ModctlRun run =
        Modctl({"download", "--max-size", value, server_->Url("ranges", 10), File()});
    EXPECT_EQ(run.exit_code, 2) << value;
    EXPECT_NE(run.err.find("[--max-size 字节数]"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Part())) << value;
  }
}

// A link left at FILE.part by anyone: neither a failed nor a complete download touches what it
// points to, and FILE ends up a file of its own.
TEST_F(ModctlDownloadTest, LinkAtThePartFileIsReplacedNotFollowed) {
  const fs::path victim = folder_.native() / "victim.txt";
  folder_.WriteFile("victim.txt", "the player's own file");
  const struct {
    std::string url;
    int exit_code;
  } runs[] = {{server_->Url("missing", 1000), 1}, {server_->Url("ranges", 1000), 0}};
  for (const auto& r : runs) {
    fs::create_symlink(victim, Part());

    EXPECT_EQ(Modctl({"download", r.url, File()}).exit_code, r.exit_code) << r.url;

    EXPECT_EQ(ReadWholeFile(AnsiPath(victim)), "the player's own file") << r.url;
    EXPECT_FALSE(fs::exists(fs::symlink_status(Part()))) << r.url;
  }
  EXPECT_EQ(fs::symlink_status(File()).type(), fs::file_type::regular);
  EXPECT_EQ(ReadWholeFile(AnsiPath(fs::path(File()))), FaultServerBody(1000));
}

}  // namespace
}  // namespace hangar
