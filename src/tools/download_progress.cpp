/*
 * Builds one line of progress text from plain numbers, keeping no state between calls.
 */
#include "tools/download_progress.h"

#include <cstdio>

namespace hangar {

namespace {

std::string Amount(double bytes) {
  const char* units[] = {"B", "KB", "MB", "GB"};
  int unit = 0;
  // Stops at GB, so larger amounts stay in GB: 1536 gives "1.5 KB".
  while (bytes >= 1024 && unit < 3) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
  return text;
}

// 3725 seconds gives "1:02:05"; below an hour the hours are dropped, so 65 gives "1:05".
std::string Duration(std::int64_t seconds) {
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  }
  return text;
}

}  // namespace

std::string FormatDownloadProgress(std::int64_t done, std::int64_t size,
                                   std::int64_t bytes_per_second) {
  std::string line;
  if (size > 0) line = std::to_string(done * 100 / size) + "%  ";
  line += Amount(static_cast<double>(done));
  if (size >= 0) line += " / " + Amount(static_cast<double>(size));
  line += "  " + Amount(static_cast<double>(bytes_per_second)) + "/s";
  if (size >= 0 && bytes_per_second > 0 && done <= size) {
    // Rounds up, so unfinished work does not show 0:00: 10 bytes left at 4 a second is (10 + 3) /
    // 4 = 3 seconds.
    line += "  剩余 " + Duration((size - done + bytes_per_second - 1) / bytes_per_second);
  }
  return line;
}

}  // namespace hangar
