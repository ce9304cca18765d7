/*
 * Drives ProgressPoll with made-up clock times, so no test waits or downloads. Component stands in
 * for the download component by passing notices to a TaskProgress; each Tick then combines that
 * progress with the total so far, the bytes since the previous tick and the time in milliseconds.
 * Figures come with every tick, texts only when 100 ms have passed or the task has completed or
 * failed. Restart must come first, as it sets the time from which the first interval counts.
 */
#include "downloader/progress_poll.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/code_page.h"

namespace hangar {
namespace {

constexpr std::int64_t kSize = 1000000;

// Reports what the component would say about its task.
class Component {
 public:
  // What the numbers mean depends on `type`: a known size comes in `value`, a retry's number also
  // in `value`, and an ended task's TaskResult in `detail`.
  void Notify(int type, std::int64_t detail, std::int64_t value, std::int64_t second_value,
              const DownloadFailure& failure = {}) {
    progress.OnDownloadNotification(type, detail, value, second_value, {param, failure});
  }
  TaskParam param;
  TaskProgress progress;
};

TEST(ProgressPollTest, TextsChangeAtMostEveryIntervalWithBytesPerSecond) {
  Component component;
  component.Notify(kNoticeSizeKnown, 0, kSize, 0);
  ProgressPoll poll;
  poll.Restart(1000);
  // 2000 bytes a millisecond for 100 ms: 2,000,000 bytes a second.
  for (std::int64_t ms = 1001; ms < 1100; ++ms) {
    const PollTick tick = poll.Tick(component.progress, (ms - 1000) * 2000, 2000, ms);
    ASSERT_FALSE(tick.texts) << ms;
    EXPECT_EQ(tick.figures.bar, std::lround((ms - 1000) * 2000 * 100.0 / kSize))
        << "the bar follows every tick";
  }
  // Exactly 100 ms after the restart is already due. The 100 ticks brought 2000 bytes each, so
  // 200,000 bytes in 0.1 s give 2,000,000 a second, and 200,000 of 1,000,000 is 20 %.
  const PollTick due = poll.Tick(component.progress, 200000, 2000, 1100);
  ASSERT_TRUE(due.texts);
  EXPECT_EQ(due.texts->speed, Ansi("下载速度：2000000"));
  EXPECT_EQ(due.texts->done, Ansi("已下载：200000"));
  EXPECT_EQ(due.texts->size, Ansi("文件大小:1000000"));
  EXPECT_EQ(due.texts->percent, Ansi("下载进度：20%"));
  // The interval began again at 1100, so 1 ms later nothing is due.
  EXPECT_FALSE(poll.Tick(component.progress, 202000, 2000, 1101).texts);
}

TEST(ProgressPollTest, CompletionShowsItsFiguresAtOnce) {
  Component component;
  component.Notify(kNoticeSizeKnown, 0, kSize, 0);
  ProgressPoll poll;
  poll.Restart(0);
  // Only 5 ms have passed, but the last byte is in. The speed comes from the 1000 bytes of this
  // tick, not from the total: 1000 in 5 ms is 200,000 a second.
  const PollTick tick = poll.Tick(component.progress, kSize, 1000, 5);
  EXPECT_TRUE(tick.figures.complete);
  ASSERT_TRUE(tick.texts);
  EXPECT_EQ(tick.texts->percent, Ansi("下载进度：100%"));
  EXPECT_EQ(tick.texts->speed, Ansi("下载速度：200000"));
}

TEST(ProgressPollTest, ShortLastIntervalJoinsTheOneBefore) {
  Component component;
  component.Notify(kNoticeSizeKnown, 0, kSize, 0);
  ProgressPoll poll;
  poll.Restart(0);
  ASSERT_TRUE(poll.Tick(component.progress, 100000, 100000, 100).texts);
  // The download ends 3 ms into the next interval: 103,000 bytes in 103 ms.
  const PollTick last = poll.Tick(component.progress, kSize, 3000, 103);
  ASSERT_TRUE(last.texts);
  EXPECT_EQ(last.texts->speed, Ansi("下载速度：1000000"));

  poll.Restart(200);
  // 7000 bytes in 5 ms are 1,400,000 a second. Had the earlier 103,000 bytes in 103 ms been
  // carried over, the speed would be about 1,018,500.
  const PollTick next = poll.Tick(component.progress, kSize, 7000, 205);
  ASSERT_TRUE(next.texts);
  EXPECT_EQ(next.texts->speed, Ansi("下载速度：1400000")) << "a new download starts afresh";
}

TEST(ProgressPollTest, UnknownSizeShowsZeroAndNeverCompletes) {
  Component component;
  // No size notice was sent, so the size stays 0 and must not be divided by.
  ProgressPoll poll;
  poll.Restart(0);
  const PollTick tick = poll.Tick(component.progress, 4096, 4096, 100);
  EXPECT_FALSE(tick.figures.complete);
  EXPECT_EQ(tick.figures.bar, 0);
  ASSERT_TRUE(tick.texts);
  EXPECT_EQ(tick.texts->percent, Ansi("下载进度：0%"));
  EXPECT_EQ(tick.texts->size, Ansi("文件大小:0"));
}

TEST(ProgressPollTest, RetryIsShownUntilBytesComeAgain) {
  Component component;
  component.Notify(kNoticeSizeKnown, 0, kSize, 0);
  // The 3 is the number that the retry text shows.
  component.Notify(kNoticeRetrying, 2, 3, 5000, HttpFailure(500));
  ProgressPoll poll;
  poll.Restart(0);
  // No bytes came in this tick, so the retry text takes the place of the speed; the bytes already
  // fetched still show.
  const PollTick waiting = poll.Tick(component.progress, 5000, 0, 100);
  ASSERT_TRUE(waiting.texts);
  EXPECT_EQ(waiting.texts->speed, Ansi("重试中：3"));
  EXPECT_EQ(waiting.texts->done, Ansi("已下载：5000"));
  // 10,000 bytes over the 100 ms since the last texts; the waiting time before them does not lower
  // the speed.
  const PollTick flowing = poll.Tick(component.progress, 15000, 10000, 200);
  ASSERT_TRUE(flowing.texts);
  EXPECT_EQ(flowing.texts->speed, Ansi("下载速度：100000"));
}

TEST(ProgressPollTest, FailureEndsWithItsReason) {
  Component component;
  component.Notify(kNoticeTaskEnded, static_cast<int>(TaskResult::kFailed), 0, 404,
                   HttpFailure(404));
  ProgressPoll poll;
  poll.Restart(0);
  // At 1 ms no interval is over, so it is the failure that brings the texts.
  const PollTick tick = poll.Tick(component.progress, 0, 0, 1);
  EXPECT_EQ(tick.failure, HttpFailure(404));
  EXPECT_TRUE(tick.texts) << "the figures show where the download stopped";
}

TEST(ProgressPollTest, StoppedOrCompleteTaskIsNoFailure) {
  // Both results end the task, so an end alone must not be reported as a failure.
  for (const TaskResult result : {TaskResult::kStopped, TaskResult::kComplete}) {
    Component component;
    component.Notify(kNoticeTaskEnded, static_cast<int>(result), 0, 0);
    ProgressPoll poll;
    poll.Restart(0);
    EXPECT_FALSE(poll.Tick(component.progress, 0, 0, 1).failure);
  }
}

}  // namespace
}  // namespace hangar
