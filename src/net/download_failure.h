// Why a connection of a download failed, and whether trying again can help.
#pragma once

#include <string>

namespace hangar {

struct DownloadFailure {
  std::string reason;  // Chinese (UTF-8), for the user
  bool permanent = false;
};

// An HTTP status of 400 or above.
DownloadFailure HttpFailure(int status);
// A libcurl result code other than CURLE_OK.
DownloadFailure TransferFailure(int curl_code);

}  // namespace hangar
