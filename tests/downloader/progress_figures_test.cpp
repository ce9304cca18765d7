/*
 * Checks the arithmetic that turns a byte count and a package size into a bar position, a whole
 * percentage and a completion flag, and then the exact texts built from such numbers. The bar
 * rounds to the nearest step while the percentage is cut down, so the two may differ: 996 of 1000
 * bytes is 99.6 %, which gives bar 100 and text 99. A size of 0 means unknown and gives zeros.
 */
#include "downloader/progress_figures.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace hangar {
namespace {

struct ProgressCase {
  const char* what;
  std::int64_t done_length;
  std::int64_t package_size;
  int bar;
  std::int64_t percent;
  // Not the same as a full bar: 999999 of 1000000 bytes already fills it, yet the flag stays
  // false.
  bool complete;
};

class ProgressFiguresTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressFiguresTest, RoundsBarAndText) {
  const ProgressCase& c = GetParam();
  const ProgressFigures figures = ComputeProgress(c.done_length, c.package_size);
  EXPECT_EQ(figures.bar, c.bar);
  EXPECT_EQ(figures.percent, c.percent);
  EXPECT_EQ(figures.complete, c.complete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressFiguresTest,
    ::testing::Values(ProgressCase{"size unknown", 5000, 0, 0, 0, false},
                      ProgressCase{"nothing yet", 0, 1000, 0, 0, false},
                      ProgressCase{"half rounds away from zero", 5, 1000, 1, 0, false},
                      ProgressCase{"just below half", 4, 1000, 0, 0, false},
                      ProgressCase{"99.6 %: bar full, text 99", 996, 1000, 100, 99, false},
                      ProgressCase{"one byte short of 100 %", 999999, 1000000, 100, 99, false},
                      // 29 / 100 * 100 is 28.999999999999996 in binary floating point.
                      ProgressCase{"rounding error below a whole number", 29, 100, 29, 29, false},
                      ProgressCase{"every byte", 8000000, 8000000, 100, 100, true}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) {
      // Test names may hold only letters, digits and underscores and must differ within the suite,
      // so "99.6 %: bar full, text 99" becomes "996barfulltext99".
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c) {
        // std::isalnum is undefined for negative values, which a plain char can hold.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

TEST(ProgressTextsTest, AreTheWindowsOwnWordings) {
  EXPECT_EQ(SpeedText(1048576), Ansi("下载速度：1048576"));
  EXPECT_EQ(RetryText(3), Ansi("重试中：3"));
  EXPECT_EQ(DoneText(0), Ansi("已下载：0"));
  // This text has an ASCII colon where the others have the full-width one.
  EXPECT_EQ(SizeText(8000000), Ansi("文件大小:8000000"));
  EXPECT_EQ(PercentText(99), Ansi("下载进度：99%"));
  EXPECT_EQ(FailureText("HTTP 404"), Ansi("下载失败：HTTP 404"));
}

}  // namespace
}  // namespace hangar
