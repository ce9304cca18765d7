// The progress line of modctl download.
#pragma once

#include <cstdint>
#include <string>

namespace hangar {

// "45%  12.3 MB / 27.0 MB  4.1 MB/s  剩余 0:04" (UTF-8). `size` is -1 while unknown: then only
// the received amount and the speed are shown. `bytes_per_second` 0 leaves the time out.
std::string FormatDownloadProgress(std::int64_t done, std::int64_t size,
                                   std::int64_t bytes_per_second);

}  // namespace hangar
