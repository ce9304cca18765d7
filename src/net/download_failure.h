// Why a connection of a download failed, and whether trying again can help.
#pragma once

#include <cstdint>
#include <string>

namespace hangar {

struct DownloadFailure {
  std::string reason;  // Chinese (UTF-8), for the user
  bool permanent = false;
};

// An HTTP status of 400 or above.
DownloadFailure HttpFailure(int status);
// A libcurl result code other than CURLE_OK; `answered` when the answer's head had come.
DownloadFailure TransferFailure(int curl_code, bool answered);
// An answer that is not the part asked for: its Content-Range starts elsewhere, or its body runs
// past the range it names. The server answers the same way again, so this is not retried.
DownloadFailure WrongRangeFailure();
// Why a task stops at its size limit of `max_size` bytes.
std::string SizeLimitReason(std::int64_t max_size);

}  // namespace hangar
