// StartDownload with the real download component against the demo site.
#include "downloader/start_download.h"

#include <gtest/gtest.h>

#include <vector>

#include "downloader_test_env.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::DownloaderEnv;
using testing::ReadAll;
using testing::WaitUntil;

// HANGAR_SITE_DIR comes from the build and must name the folder that the demo site serves, since
// downloads are compared with the files in it.
const fs::path kSiteFolder = HANGAR_SITE_DIR;

// Hands out the numbers given, in order.
DrawNumber Draws(std::vector<std::int64_t> numbers) {
  // The lambda keeps its own copy of the list and its place in it, hence `mutable`. A draw beyond
  // the list throws from at(), so a start that draws more often than planned fails the test
  // instead of reusing a number.
  return [numbers, next = std::size_t{0}](std::int64_t low, std::int64_t high) mutable {
    // Both bounds are checked at every draw, so a changed range shows up in whichever test draws.
    EXPECT_EQ(low, 10000000);
    EXPECT_EQ(high, 1316134911);
    return numbers.at(next++);
  };
}

// Call only after StartDownload, because `progress` is dereferenced unchecked. The result is empty
// while the task runs.
bool Ended(const DownloaderState& state) { return state.progress->Ended().has_value(); }

class StartDownloadTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so a server that did not start is
  // reported once with its log.
  void SetUp() override { ASSERT_TRUE(nginx_.Started()) << nginx_.ErrorLog(); }

  // Declared before `env_` and therefore destroyed after it: the server outlives the state that
  // holds the download.
  testing::NginxServer nginx_;
  DownloaderEnv env_;
};

TEST_F(StartDownloadTest, FetchesIntoTheCacheUnderANameNoFileHasYet) {
  // Takes the first number drawn, so StartDownload has to go on to the second, 20000002.
  env_.run.WriteFile("tmp/10000001.zip", "an earlier download");
  env_.state.download_address = nginx_.BaseUrl() + "/dl/sight.zip";
  StartDownload(env_.state, env_.run.ansi(), Draws({10000001, 20000002}));

  EXPECT_EQ(env_.state.package_name, "20000002");
  const TaskParam& param = env_.state.task_param;
  // The package has its name only once it is whole.
  EXPECT_EQ(param.save_path, env_.run.ansi() + "\\tmp\\20000002.zip.part");
  EXPECT_EQ(param.address, env_.state.download_address);
  EXPECT_EQ(param.flags, kTaskKindDownload);
  EXPECT_EQ(param.connections, 5);
  EXPECT_EQ(param.receive_timeout_ms, 10000);
  ASSERT_TRUE(WaitUntil([&] { return Ended(env_.state); }));
  EXPECT_EQ(env_.state.progress->Ended(), TaskResult::kComplete);
  const std::string served = ReadAll(kSiteFolder / "dl" / "sight.zip");
  // Even after the task has ended, the final name is missing until FinishPackage renames the .part
  // file.
  EXPECT_FALSE(fs::exists(env_.Cache() / "20000002.zip"));
  ASSERT_TRUE(FinishPackage(env_.state));
  EXPECT_EQ(ReadAll(env_.Cache() / "20000002.zip"), served);
  EXPECT_FALSE(fs::exists(env_.Cache() / "20000002.zip.part"));
  EXPECT_EQ(env_.state.PackageSize(), static_cast<std::int64_t>(served.size()));
  // The earlier file with the rejected number must keep its content.
  EXPECT_EQ(ReadAll(env_.Cache() / "10000001.zip"), "an earlier download");
}

TEST_F(StartDownloadTest, CompanionBoxPackageKeepsItsOwnSuffix) {
  env_.state.mode = DownloadMode::CompanionBox;
  // Nothing in this address names a .wbp file, so the suffix cannot be taken from its ending.
  env_.state.download_address = nginx_.BaseUrl() + "/box/Download.php?id=1";
  StartDownload(env_.state, env_.run.ansi(), Draws({30000003}));
  ASSERT_TRUE(WaitUntil([&] { return Ended(env_.state); }));
  ASSERT_TRUE(FinishPackage(env_.state));
  EXPECT_EQ(ReadAll(env_.Cache() / "30000003.wbp"), ReadAll(kSiteFolder / "dl" / "box" / "1.wbp"));
}

// The window was closed while the task ran on to its end: the next start gives that package its
// name, so that the files window lists it with the new one.
TEST_F(StartDownloadTest, PackageWholeAfterItsWindowClosedGetsItsNameAtTheNextStart) {
  env_.state.download_address = nginx_.BaseUrl() + "/dl/sight.zip";
  StartDownload(env_.state, env_.run.ansi(), Draws({60000006}));
  // FinishPackage is deliberately not called afterwards, which leaves 60000006.zip.part for the
  // next start to deal with.
  ASSERT_TRUE(WaitUntil([&] { return Ended(env_.state); }));
  env_.state.mode = DownloadMode::CompanionBox;
  env_.state.download_address = nginx_.BaseUrl() + "/box/Download.php?id=1";
  // The mode has changed by now, yet the earlier package must still become a .zip: its name
  // follows its own download, not the new one.
  StartDownload(env_.state, env_.run.ansi(), Draws({70000007}));
  EXPECT_EQ(ReadAll(env_.Cache() / "60000006.zip"), ReadAll(kSiteFolder / "dl" / "sight.zip"));
  EXPECT_FALSE(fs::exists(env_.Cache() / "60000006.zip.part"));
  // Lets the second task end before the fixture is torn down.
  ASSERT_TRUE(WaitUntil([&] { return Ended(env_.state); }));
}

TEST_F(StartDownloadTest, LaterStartStopsTheRunningTaskAndFollowsOnlyItsOwn) {
  env_.state.download_address = nginx_.BaseUrl() + "/dl/hangar-night.zip";
  StartDownload(env_.state, env_.run.ansi(), Draws({40000004}));
  // Bytes must have arrived first, so that the second start interrupts a transfer under way.
  ASSERT_TRUE(WaitUntil([&] { return env_.state.download.DoneLength() > 0; }));
  // StartDownload replaces `state.progress`, so this shared pointer is the only way left to read
  // how the first task ended.
  const std::shared_ptr<TaskProgress> first = env_.state.progress;
  ASSERT_GT(first->PackageSize(), 0);

  // Nothing listens there: the new task never learns a size.
  env_.state.download_address = DownloaderEnv::UnreachableSite() + "/dl/sight.zip";
  StartDownload(env_.state, env_.run.ansi(), Draws({50000005}));
  // Checked without waiting: the earlier task must have ended by the time StartDownload returns.
  EXPECT_EQ(first->Ended(), TaskResult::kStopped);
  EXPECT_FALSE(fs::exists(env_.Cache() / "40000004.zip")) << "a stopped task leaves no file";
  EXPECT_FALSE(fs::exists(env_.Cache() / "40000004.zip.part")) << "a stopped task leaves no file";
  EXPECT_NE(env_.state.progress, first);
  EXPECT_EQ(env_.state.PackageSize(), 0) << "the earlier size is not this task's";
  // An address where nothing answers does not end the task at once.
  EXPECT_TRUE(env_.state.download.Running());
}

}  // namespace
}  // namespace hangar
