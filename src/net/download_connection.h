// One connection of a download: its libcurl handle, the part of the file it fetches, the bytes
// it received and has not yet written, and the head of its current answer.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/download_failure.h"
#include "net/http_response.h"
#include "net/task_param.h"

namespace hangar {

class DownloadConnection;

// What a connection reports while libcurl runs its transfer. Answering false aborts it.
class ConnectionSink {
 public:
  virtual ~ConnectionSink() = default;
  // The final answer's head is complete.
  virtual bool OnResponse(DownloadConnection& connection) = 0;
  // Bytes of the body, in order.
  virtual bool OnBody(DownloadConnection& connection, std::string_view data) = 0;
};

class DownloadConnection {
 public:
  using Clock = std::chrono::steady_clock;
  enum class State { kIdle, kActive, kWaiting, kDone };

  DownloadConnection(int index, ConnectionSink& sink);
  ~DownloadConnection();
  DownloadConnection(const DownloadConnection&) = delete;
  DownloadConnection& operator=(const DownloadConnection&) = delete;

  // Sets the libcurl handle up for a request from received() to `until` (exclusive; the rest of
  // the file for kUnknownSize) at `url`; the caller adds it to the multi handle.
  CURL* PrepareRequest(const TaskParam& param, const std::string& url, std::int64_t until);

  int index() const { return index_; }
  CURL* handle() const { return handle_; }
  const HttpResponseHead& head() const { return head_; }

  State state = State::kIdle;
  // The part: bytes [written, end) belong to this connection; end is kUnknownSize while the
  // file's size is unknown. Bytes [written, written + pending.size()) are received, not written.
  std::int64_t written = 0;
  std::int64_t end = kUnknownSize;
  std::string pending;
  // Where the current answer's Content-Range says its body ends (exclusive); kUnknownSize when
  // it names no range.
  std::int64_t answer_end = kUnknownSize;
  // Body bytes of the current answer to drop: a server that ignores ranges starts at byte 0.
  std::int64_t skip = 0;
  // The part was complete before the server finished sending; the transfer was cut on purpose.
  bool cut_at_end = false;
  // Why the sink refused the current answer, when it did.
  DownloadFailure abort;
  int failures = 0;
  Clock::time_point last_activity;
  Clock::time_point retry_at;

  std::int64_t received() const { return written + static_cast<std::int64_t>(pending.size()); }
  std::int64_t remaining() const { return end == kUnknownSize ? 0 : end - received(); }

 private:
  static size_t OnHeaderLine(char* data, size_t size, size_t count, void* self);
  static size_t OnData(char* data, size_t size, size_t count, void* self);

  int index_;
  ConnectionSink& sink_;
  CURL* handle_;
  HttpResponseHead head_;
  std::string range_;
};

}  // namespace hangar
