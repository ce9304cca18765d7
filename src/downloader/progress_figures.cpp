#include "downloader/progress_figures.h"

#include <algorithm>
#include <cmath>

#include "platform/code_page.h"

namespace hangar {

namespace {

// How far below a whole number a percentage may lie and still count as that number, so that
// the rounding error of the division cannot keep a finished download at 99 %.
constexpr double kWholeTolerance = 1e-12;

}  // namespace

ProgressFigures ComputeProgress(std::int64_t done_length, std::int64_t package_size) {
  if (package_size <= 0) return {};
  const double p = static_cast<double>(done_length) / static_cast<double>(package_size) * 100.0;
  double whole = std::floor(p);
  if (whole + 1 - p <= kWholeTolerance) whole += 1;
  ProgressFigures figures;
  figures.bar = static_cast<int>(std::clamp(std::round(p), 0.0, 100.0));
  figures.percent = static_cast<std::int64_t>(whole);
  figures.complete = figures.percent == 100;
  return figures;
}

std::string SpeedText(std::int64_t bytes_per_second) {
  return Ansi("下载速度：") + std::to_string(bytes_per_second);
}

std::string RetryText(std::int64_t attempt) { return Ansi("重试中：") + std::to_string(attempt); }

std::string DoneText(std::int64_t done_length) {
  return Ansi("已下载：") + std::to_string(done_length);
}

std::string SizeText(std::int64_t package_size) {
  return Ansi("文件大小:") + std::to_string(package_size);
}

std::string PercentText(std::int64_t percent) {
  return Ansi("下载进度：") + std::to_string(percent) + "%";
}

std::string FailureText(std::string_view reason) {
  return Ansi("下载失败：") + std::string(reason);
}

}  // namespace hangar
