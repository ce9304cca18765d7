// The download component against real servers: the demo site's nginx, and a server that
// misbehaves on request. Every download either ends with a file byte-identical to what was
// served, or with the stated failure and no file.
#include "net/download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "support/fault_server.h"
#include "support/loopback_certificate.h"
#include "support/nginx_server.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::FaultServer;
using testing::FaultServerBody;
using testing::TempFolder;
using Kind = DownloadFailure::Kind;

// A bound on a download that has gone wrong, not a speed goal.
constexpr auto kGiveUp = std::chrono::seconds(60);

std::string ReadAll(const fs::path& path) { return ReadWholeFile(AnsiPath(path)).value_or(""); }

// What the notifications of one task said.
struct Notices {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::int64_t> sizes;
  std::vector<DownloadFailure> retry_failures;
  bool ended = false;
  TaskResult result = TaskResult::kFailed;
  std::int64_t final_count = -1;
  DownloadFailure failure;
};

struct Outcome {
  TaskResult result = TaskResult::kFailed;
  DownloadFailure failure;
  std::int64_t final_count = -1;
  std::int64_t done_length = -1;
  std::int64_t largest_done_seen = 0;
  std::vector<std::int64_t> sizes;
  std::vector<DownloadFailure> retry_failures;
};

// Fast retries: the product waits 5 s before each.
TaskParam TestParam(const std::string& url, const std::string& save_path, int connections) {
  TaskParam param;
  SetProductStartFields(param);
  param.address = url;
  param.save_path = save_path;
  param.connections = connections;
  param.retry_wait_ms = 50;
  param.receive_timeout_ms = 1000;
  return param;
}

std::shared_ptr<Notices> Watch(TaskParam& param) {
  auto notices = std::make_shared<Notices>();
  param.notification_handler = [notices](int type, std::int64_t detail, std::int64_t value,
                                         std::int64_t, const TaskStatus& task) {
    const std::lock_guard lock(notices->mutex);
    if (type == kNoticeSizeKnown) notices->sizes.push_back(value);
    if (type == kNoticeRetrying) notices->retry_failures.push_back(task.failure);
    if (type == kNoticeTaskEnded) {
      notices->ended = true;
      notices->result = static_cast<TaskResult>(detail);
      notices->final_count = value;
      notices->failure = task.failure;
    }
    notices->changed.notify_all();
    return 0;
  };
  return notices;
}

// Waits for the end, looking at DoneLength on the way.
Outcome WaitForEnd(Download& download, Notices& notices) {
  Outcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
  std::unique_lock lock(notices.mutex);
  while (!notices.ended && std::chrono::steady_clock::now() < deadline) {
    notices.changed.wait_for(lock, std::chrono::milliseconds(5));
    outcome.largest_done_seen = std::max(outcome.largest_done_seen, download.DoneLength());
  }
  EXPECT_TRUE(notices.ended) << "the task did not end";
  outcome.result = notices.result;
  outcome.failure = notices.failure;
  outcome.final_count = notices.final_count;
  outcome.sizes = notices.sizes;
  outcome.retry_failures = notices.retry_failures;
  lock.unlock();
  outcome.done_length = download.DoneLength();
  return outcome;
}

Outcome RunTask(TaskParam param) {
  const std::shared_ptr<Notices> notices = Watch(param);
  Download download;
  EXPECT_TRUE(download.AddTask(param));
  return WaitForEnd(download, *notices);
}

Outcome Fetch(const std::string& url, const std::string& save_path, int connections = 5) {
  return RunTask(TestParam(url, save_path, connections));
}

void ExpectComplete(const Outcome& outcome, const fs::path& file, const std::string& expected) {
  const auto size = static_cast<std::int64_t>(expected.size());
  EXPECT_EQ(outcome.result, TaskResult::kComplete) << DownloadFailureText(outcome.failure);
  EXPECT_EQ(outcome.done_length, size);
  EXPECT_EQ(outcome.final_count, size);
  EXPECT_LE(outcome.largest_done_seen, size);
  ASSERT_FALSE(outcome.sizes.empty());
  EXPECT_EQ(outcome.sizes.back(), size);
  EXPECT_TRUE(ReadAll(file) == expected) << "the file differs from what was served";
}

class FaultServerDownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<FaultServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override { ASSERT_TRUE(server_->Started()); }

  std::string Target() const { return folder_.ansi() + "\\package.zip"; }
  fs::path NativeTarget() const { return NativePath(Target()); }

  static inline std::unique_ptr<FaultServer> server_;
  TempFolder folder_;
};

struct ServedCase {
  const char* name;
  const char* behaviour;
  std::int64_t size;
  int connections;
  bool retries;  // a fault on the way that a retry must mend
};

class ServedFileTest : public FaultServerDownloadTest,
                       public ::testing::WithParamInterface<ServedCase> {};

TEST_P(ServedFileTest, EndsByteIdentical) {
  const ServedCase& c = GetParam();
  const std::string query = std::string("k=") + c.name;
  const Outcome outcome = Fetch(server_->Url(c.behaviour, c.size, query), Target(), c.connections);
  ExpectComplete(outcome, NativeTarget(), FaultServerBody(c.size));
  EXPECT_EQ(!outcome.retry_failures.empty(), c.retries);
}

INSTANTIATE_TEST_SUITE_P(
    Download, ServedFileTest,
    ::testing::Values(ServedCase{"ranges", "ranges", 3'000'001, 5, false},
                      ServedCase{"tiny", "ranges", 9'000, 5, false},
                      ServedCase{"ranges_ignored", "noranges", 1'500'000, 5, false},
                      ServedCase{"no_length", "nolength", 1'200'000, 5, false},
                      ServedCase{"redirect", "redirect", 2'000'000, 5, false},
                      // Each part's first request is answered with 500.
                      ServedCase{"error_500", "error500", 2'000'000, 5, true},
                      // One connection, so that the fault hits the transfer that carries the file.
                      ServedCase{"cut", "cut", 2'000'000, 1, true},
                      ServedCase{"stall", "stall", 2'000'000, 1, true},
                      ServedCase{"short", "short", 2'000'000, 1, true},
                      ServedCase{"short_no_ranges", "short", 2'000'000, 1, true}),
    [](const ::testing::TestParamInfo<ServedCase>& info) { return info.param.name; });

// The limits that end what would otherwise retry for hours or never end, short enough here for
// a test: under 1000 bytes a second for a second is a stall, and 1,000,000 bytes the largest
// file. One retry, so that a stall shows as one.
constexpr std::int64_t kTestMaxSize = 1'000'000;
// More than any test waits for: a body without a length that goes on and on.
constexpr std::int64_t kEndless = std::int64_t{1} << 50;

struct LimitCase {
  const char* name;
  const char* behaviour;
  std::int64_t size;
  const char* query = "";  // besides the case's own state key
  int connections = 1;
  // When the task fails: why, and why each retry before it came.
  DownloadFailure failure = {};
  std::vector<DownloadFailure> retry_failures = {};
};

class LimitTest : public FaultServerDownloadTest, public ::testing::WithParamInterface<LimitCase> {
 protected:
  Outcome RunCase() const {
    const LimitCase& c = GetParam();
    std::string query = std::string("k=") + c.name;
    if (*c.query != '\0') query += std::string("&") + c.query;
    TaskParam param = TestParam(server_->Url(c.behaviour, c.size, query), Target(), c.connections);
    param.retries = 1;
    param.retry_wait_ms = 10;
    param.low_speed_limit = 1000;
    param.low_speed_seconds = 1;
    param.max_size = kTestMaxSize;
    return RunTask(param);
  }
};

std::string LimitCaseName(const ::testing::TestParamInfo<LimitCase>& info) {
  return info.param.name;
}

class LimitReachedTest : public LimitTest {};

TEST_P(LimitReachedTest, EndsTheTaskWithItsReasonAndNoFile) {
  const LimitCase& c = GetParam();
  const Outcome outcome = RunCase();
  EXPECT_EQ(outcome.result, TaskResult::kFailed);
  EXPECT_EQ(outcome.failure, c.failure) << DownloadFailureText(outcome.failure);
  EXPECT_EQ(outcome.retry_failures, c.retry_failures);
  EXPECT_FALSE(fs::exists(NativeTarget()));
}

INSTANTIATE_TEST_SUITE_P(
    Download, LimitReachedTest,
    ::testing::Values(
        // A byte every 200 ms: never silent for the receive timeout of a second.
        LimitCase{.name = "trickle",
                  .behaviour = "ranges",
                  .size = 100'000,
                  .query = "rate=5",
                  .failure = {.kind = Kind::kTooSlow, .retries_used_up = true},
                  .retry_failures = {{.kind = Kind::kTooSlow}}},
        // Each part but the first is answered from byte 0.
        LimitCase{.name = "wrong_start",
                  .behaviour = "wrongstart",
                  .size = 900'000,
                  .connections = 5,
                  .failure = {.kind = Kind::kWrongRange}},
        LimitCase{.name = "body_past_its_range",
                  .behaviour = "longbody",
                  .size = 900'000,
                  .failure = {.kind = Kind::kWrongRange}},
        LimitCase{.name = "endless_body",
                  .behaviour = "nolength",
                  .size = kEndless,
                  .query = "rate=10000000",
                  .failure = {.kind = Kind::kTooLarge, .max_size = kTestMaxSize}},
        LimitCase{.name = "announced_too_large",
                  .behaviour = "ranges",
                  .size = kTestMaxSize + 1,
                  .failure = {.kind = Kind::kTooLarge, .max_size = kTestMaxSize}}),
    LimitCaseName);

class LimitNotReachedTest : public LimitTest {};

TEST_P(LimitNotReachedTest, FileArrivesWhole) {
  ExpectComplete(RunCase(), NativeTarget(), FaultServerBody(GetParam().size));
}

INSTANTIATE_TEST_SUITE_P(
    Download, LimitNotReachedTest,
    ::testing::Values(LimitCase{.name = "body_without_length_of_the_largest_size",
                                .behaviour = "nolength",
                                .size = kTestMaxSize},
                      LimitCase{.name = "announced_largest_size",
                                .behaviour = "ranges",
                                .size = kTestMaxSize,
                                .connections = 5},
                      LimitCase{.name = "slow_but_above_the_low_speed_limit",
                                .behaviour = "ranges",
                                .size = 30'000,
                                .query = "rate=20000"}),
    LimitCaseName);

TEST_F(FaultServerDownloadTest, RangesAreSplitAmongTheConnections) {
  const std::string path = "/ranges/3000000?k=split";
  const Outcome outcome = Fetch(server_->BaseUrl() + path, Target());
  ExpectComplete(outcome, NativeTarget(), FaultServerBody(3'000'000));
  // The first request runs open-ended until the size is known; after it, each asks for a part
  // of at most a fifth of the file (less where a connection that was done took half of one).
  const std::vector<std::string> ranges = server_->RangesRequested(path);
  ASSERT_GE(ranges.size(), 5u);
  EXPECT_EQ(ranges[0], "bytes=0-");
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    long long first = 0;
    long long last = 0;
    ASSERT_EQ(std::sscanf(ranges[i].c_str(), "bytes=%lld-%lld", &first, &last), 2) << ranges[i];
    EXPECT_LE(last - first + 1, 600'000) << ranges[i];
  }
}

TEST_F(FaultServerDownloadTest, ServerThatIgnoresRangesIsAskedOnce) {
  const std::string path = "/noranges/1500000?k=once";
  ExpectComplete(Fetch(server_->BaseUrl() + path, Target()), NativeTarget(),
                 FaultServerBody(1'500'000));
  EXPECT_EQ(server_->RangesRequested(path).size(), 1u);
}

TEST_F(FaultServerDownloadTest, ResumesAtTheFirstMissingByte) {
  const std::string path = "/short/2000000?k=resume";
  ExpectComplete(Fetch(server_->BaseUrl() + path, Target(), 1), NativeTarget(),
                 FaultServerBody(2'000'000));
  EXPECT_EQ(server_->RangesRequested(path),
            (std::vector<std::string>{"bytes=0-", "bytes=1000000-1999999"}));
}

TEST_F(FaultServerDownloadTest, AnswersThatRetryingCannotChangeEndTheTaskAtOnce) {
  const struct {
    const char* behaviour;
    int status;
  } cases[] = {{"missing", 404}, {"gone", 410}, {"forbidden", 403}};
  for (const auto& c : cases) {
    const Outcome outcome = Fetch(server_->Url(c.behaviour, 1000), Target());
    EXPECT_EQ(outcome.result, TaskResult::kFailed) << c.behaviour;
    EXPECT_EQ(outcome.failure, HttpFailure(c.status)) << DownloadFailureText(outcome.failure);
    EXPECT_TRUE(outcome.retry_failures.empty()) << c.behaviour;
    EXPECT_FALSE(fs::exists(NativeTarget())) << c.behaviour;
  }
}

TEST(DownloadTest, RetriesEndWithTheLastReasonAndNoFile) {
  const TempFolder folder;
  const std::string target = folder.ansi() + "\\package.zip";
  TaskParam param = TestParam(
      "http://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort()) + "/a.zip", target, 5);
  param.retries = 2;
  param.retry_wait_ms = 10;
  const std::shared_ptr<Notices> notices = Watch(param);
  Download download;
  ASSERT_TRUE(download.AddTask(param));
  const Outcome outcome = WaitForEnd(download, *notices);
  EXPECT_EQ(outcome.result, TaskResult::kFailed);
  EXPECT_EQ(outcome.failure,
            (DownloadFailure{.kind = Kind::kCannotConnect, .retries_used_up = true}))
      << DownloadFailureText(outcome.failure);
  EXPECT_EQ(outcome.retry_failures,
            (std::vector<DownloadFailure>(2, {.kind = Kind::kCannotConnect})));
  EXPECT_FALSE(fs::exists(NativePath(target)));
}

TEST(DownloadTest, FileThatCannotBeCreatedFails) {
  const TempFolder folder;
  const Outcome outcome =
      Fetch("http://127.0.0.1:1/a.zip", folder.ansi() + "\\missing\\package.zip");
  EXPECT_EQ(outcome.result, TaskResult::kFailed);
  EXPECT_EQ(outcome.failure, DownloadFailure{.kind = Kind::kCannotCreateFile})
      << DownloadFailureText(outcome.failure);
}

TEST_F(FaultServerDownloadTest, OneTaskAtATimeAndCountersAfterTheEnd) {
  Download download;
  EXPECT_EQ(download.DoneLength(), 0);
  EXPECT_EQ(download.Speed(), 0);
  // Slow enough to be running when the second task is offered.
  TaskParam param = TestParam(server_->Url("ranges", 400'000, "rate=400000&k=busy"), Target(), 1);
  const std::shared_ptr<Notices> notices = Watch(param);
  ASSERT_TRUE(download.AddTask(param));
  TaskParam second = TestParam(server_->Url("ranges", 1000), folder_.ansi() + "\\other.zip", 1);
  EXPECT_FALSE(download.AddTask(second));
  const Outcome outcome = WaitForEnd(download, *notices);
  ExpectComplete(outcome, NativeTarget(), FaultServerBody(400'000));
  EXPECT_FALSE(fs::exists(NativePath(second.save_path)));
  EXPECT_EQ(download.DoneLength(), 400'000);
  EXPECT_EQ(download.Speed(), 0);

  const std::shared_ptr<Notices> next = Watch(second);
  ASSERT_TRUE(download.AddTask(second));
  ExpectComplete(WaitForEnd(download, *next), NativePath(second.save_path), FaultServerBody(1000));
}

// Whoever hears that a task ended may start the next one at once: from the notification of the
// end on, while its handler still runs, the task no longer counts as running.
TEST_F(FaultServerDownloadTest, TaskNoLongerRunsWhenItsEndIsReported) {
  std::mutex mutex;
  std::condition_variable changed;
  bool ended = false;
  bool looked = false;
  TaskParam param = TestParam(server_->Url("ranges", 1000), Target(), 1);
  param.notification_handler = [&](int type, std::int64_t, std::int64_t, std::int64_t,
                                   const TaskStatus&) {
    if (type != kNoticeTaskEnded) return 0;
    std::unique_lock lock(mutex);
    ended = true;
    changed.notify_all();
    changed.wait(lock, [&] { return looked; });
    return 0;
  };
  Download download;
  ASSERT_TRUE(download.AddTask(param));
  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, kGiveUp, [&] { return ended; }));
  const bool running = download.Running();
  const std::int64_t speed = download.Speed();
  looked = true;
  changed.notify_all();
  lock.unlock();
  EXPECT_FALSE(running);
  EXPECT_EQ(speed, 0);
}

// A player who downloads one file after another from the same host: the next comes over the
// connection that the one before left open, without a new connection's handshake and slow start.
TEST_F(FaultServerDownloadTest, NextFileFromTheSameHostComesOverTheOpenConnection) {
  Download download;
  std::vector<std::string> connections;
  for (const char* name : {"first", "second"}) {
    const std::string path = std::string("/ranges/9000?k=") + name;
    TaskParam param = TestParam(server_->BaseUrl() + path, folder_.ansi() + "\\" + name, 5);
    const std::shared_ptr<Notices> notices = Watch(param);
    ASSERT_TRUE(download.AddTask(param));
    ExpectComplete(WaitForEnd(download, *notices), NativePath(param.save_path),
                   FaultServerBody(9000));
    const std::vector<std::string> used = server_->ConnectionsOfRequests(path);
    ASSERT_EQ(used.size(), 1u);
    connections.push_back(used[0]);
  }
  EXPECT_EQ(connections[0], connections[1]);
}

TEST_F(FaultServerDownloadTest, StoppingRemovesTheUnfinishedFile) {
  TaskParam param = TestParam(server_->Url("ranges", 2'000'000, "rate=100000&k=stop"), Target(), 5);
  const std::shared_ptr<Notices> notices = Watch(param);
  {
    Download download;
    ASSERT_TRUE(download.AddTask(param));
    std::unique_lock lock(notices->mutex);
    ASSERT_TRUE(notices->changed.wait_for(lock, kGiveUp, [&] { return !notices->sizes.empty(); }));
  }
  const std::lock_guard lock(notices->mutex);
  EXPECT_TRUE(notices->ended);
  EXPECT_EQ(notices->result, TaskResult::kStopped);
  EXPECT_FALSE(fs::exists(NativeTarget()));
}

// A task that does not end within its stop wait (here its notification handler is held up)
// must not keep the next one out: the player's new download starts at once, and the old task
// ends in the background without touching it.
TEST_F(FaultServerDownloadTest, NextTaskStartsWhileAStoppedOneIsStillEnding) {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool released = false;
  TaskParam first = TestParam(server_->Url("ranges", 400'000, "rate=100000&k=held"), Target(), 1);
  first.stop_wait_ms = 50;
  first.notification_handler = [&](int type, std::int64_t, std::int64_t, std::int64_t,
                                   const TaskStatus&) {
    if (type != kNoticeSizeKnown) return 0;
    std::unique_lock lock(mutex);
    held = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
    return 0;
  };
  Download download;
  // Destroyed before the component, which waits for the held task.
  const std::unique_ptr<void, std::function<void(void*)>> release(&download, [&](void*) {
    {
      const std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
  });
  ASSERT_TRUE(download.AddTask(first));
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, kGiveUp, [&] { return held; }));
  }
  download.StopTask();
  EXPECT_FALSE(download.Running());

  TaskParam second = TestParam(server_->Url("ranges", 1000), folder_.ansi() + "\\other.zip", 1);
  const std::shared_ptr<Notices> notices = Watch(second);
  ASSERT_TRUE(download.AddTask(second));
  ExpectComplete(WaitForEnd(download, *notices), NativePath(second.save_path),
                 FaultServerBody(1000));
}

// The demo site's configuration: the download host's speed limit per connection, and a redirect
// from the former layout.
TEST(DownloadTest, DownloadHostFileArrivesWholeThroughARedirect) {
  const TempFolder root;
  const std::string package = FaultServerBody(3'000'000);
  root.WriteFile("dl/package.zip", package);
  const testing::NginxServer site(root.native());
  ASSERT_TRUE(site.Started()) << site.ErrorLog();
  const TempFolder folder;
  const std::string target = folder.ansi() + "\\package.zip";
  ExpectComplete(Fetch(site.BaseUrl() + "/old/dl/package.zip", target), NativePath(target),
                 package);
}

// Real download hosts are https. The task trusts the authority it names; without one it trusts
// the system's, which know nothing of the test's certificate, and that is no reason to try again.
TEST(DownloadTest, HttpsHostFileArrivesWhenItsAuthorityIsTrusted) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine's Schannel takes a server certificate that no authority signed, and "
                  "cannot match an address against the names of one that names its authority";
#else
  const testing::LoopbackCertificate certificate;
  ASSERT_TRUE(certificate.Made());
  const TempFolder root;
  const std::string package = FaultServerBody(1'500'000);
  root.WriteFile("dl/package.zip", package);
  const testing::NginxServer site(root.native(), certificate);
  ASSERT_TRUE(site.Started()) << site.ErrorLog();
  const TempFolder folder;
  const std::string target = folder.ansi() + "\\package.zip";
  TaskParam param = TestParam(site.BaseUrl() + "/dl/package.zip", target, 5);
  param.ca_file = certificate.CertificateFile();
  ExpectComplete(RunTask(param), NativePath(target), package);

  ASSERT_TRUE(fs::remove(NativePath(target)));
  param.ca_file.clear();
  const Outcome untrusted = RunTask(param);
  EXPECT_EQ(untrusted.result, TaskResult::kFailed);
  EXPECT_EQ(untrusted.failure, DownloadFailure{.kind = Kind::kUntrustedCertificate})
      << DownloadFailureText(untrusted.failure);
  EXPECT_TRUE(untrusted.retry_failures.empty());
  EXPECT_FALSE(fs::exists(NativePath(target)));
#endif
}

}  // namespace
}  // namespace hangar
