// The figures of a download's progress and the texts that show them. Texts are ANSI.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hangar {

// From P = received / size * 100, computed in real numbers.
struct ProgressFigures {
  int bar = 0;               // P rounded, halves away from zero, within 0 to 100
  std::int64_t percent = 0;  // ⌊P⌋; a value less than 1e-12 below a whole number counts as it
  bool complete = false;     // percent is exactly 100
};

// An unknown size (0) gives 0 and 0, never complete.
ProgressFigures ComputeProgress(std::int64_t done_length, std::int64_t package_size);

std::string SpeedText(std::int64_t bytes_per_second);  // "下载速度：" + n
std::string RetryText(std::int64_t attempt);           // "重试中：" + n
std::string DoneText(std::int64_t done_length);        // "已下载：" + n
std::string SizeText(std::int64_t package_size);       // "文件大小:" + n
std::string PercentText(std::int64_t percent);         // "下载进度：" + n + "%"
std::string FailureText(std::string_view reason);      // "下载失败：" + reason

}  // namespace hangar
