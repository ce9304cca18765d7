// Why a download failed or one of its connections tries again, whether trying again can help,
// and how the player is told.
#pragma once

#include <cstdint>
#include <string>

namespace hangar {

struct DownloadFailure {
  enum class Kind {
    kNone,
    kCannotStart,            // libcurl could not be set up
    kCannotSetUpConnection,  // a connection could not be set up
    kCannotCreateFile,       // the file could not be created
    kCannotWriteFile,        // the file could not be written or closed
    kHttpStatus,             // an answer other than the file (`http_status`)
    kBadAddress,             // the address is no http or https address
    kTooManyRedirects,
    kHostNotFound,
    kCannotConnect,
    kConnectTimeout,    // no answer within the connect timeout
    kTooSlow,           // fewer bytes a second than the low-speed limit, for its time
    kConnectionBroken,  // the connection broke off
    kSecureConnectionFailed,
    kUntrustedCertificate,
    kNetworkError,    // any other libcurl failure (`curl_code`)
    kReceiveTimeout,  // nothing received for the receive timeout
    kEndedEarly,      // the server ended the transfer before the part was whole
    kWrongRange,      // an answer that is not the part asked for
    kFileChanged,     // the file's size on the server changed under the download
    kTooLarge,        // the file is larger than `max_size`
  };
  Kind kind = Kind::kNone;
  int http_status = 0;        // kHttpStatus
  int curl_code = 0;          // kNetworkError: libcurl's result code
  std::int64_t max_size = 0;  // kTooLarge: the task's size limit in bytes
  // The connection had failed as often as the task lets it try again.
  bool retries_used_up = false;

  // Trying again cannot help: the server answers the same way, or the address stays wrong.
  bool Permanent() const;

  friend bool operator==(const DownloadFailure&, const DownloadFailure&) = default;
};

// An answer that is not the file or the part asked for, by its HTTP status.
DownloadFailure HttpFailure(int status);
// A libcurl result code other than CURLE_OK; `answered` when the answer's head had come.
DownloadFailure TransferFailure(int curl_code, bool answered);

// Chinese (UTF-8), for the player: why, with the status, the limit or libcurl's own words.
std::string DownloadFailureText(const DownloadFailure& failure);

}  // namespace hangar
