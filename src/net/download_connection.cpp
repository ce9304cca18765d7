#include "net/download_connection.h"

#include <algorithm>

namespace hangar {

namespace {

// Receives smaller than this cost more in calls than the data is worth: a 1 KB receive block, as
// the manager asks for, takes three times as long as curl for a file on a fast link. A larger
// block asked for is taken as it is.
constexpr long kSmallestReceiveBlock = 64 * 1024;

}  // namespace

DownloadConnection::DownloadConnection(int index, ConnectionSink& sink)
    : index_(index), sink_(sink), handle_(curl_easy_init()) {}

DownloadConnection::~DownloadConnection() {
  if (handle_ != nullptr) curl_easy_cleanup(handle_);
}

CURL* DownloadConnection::PrepareRequest(const TaskParam& param, const std::string& url,
                                         std::int64_t until) {
  if (handle_ == nullptr) return nullptr;
  head_ = HttpResponseHead();
  answer_end = kUnknownSize;
  skip = 0;
  cut_at_end = false;
  abort = {};
  range_ = std::to_string(received()) + "-";
  if (until != kUnknownSize) range_ += std::to_string(until - 1);

  CURL* h = handle_;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_RANGE, range_.c_str());
  // No overall timeout: the multi loop watches for silence, libcurl for a trickle (below), and
  // the connection itself decides when its part is complete.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(param.max_redirects));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(param.connect_timeout_ms));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROXY, param.proxy.c_str());
  curl_easy_setopt(h, CURLOPT_USERAGENT, param.user_agent.c_str());
  if (!param.referer.empty()) curl_easy_setopt(h, CURLOPT_REFERER, param.referer.c_str());
  if (!param.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, param.ca_file.string().c_str());
  curl_easy_setopt(
      h, CURLOPT_BUFFERSIZE,
      std::clamp<long>(param.receive_block, kSmallestReceiveBlock, CURL_MAX_READ_SIZE));
  if (param.speed_limit > 0) {
    const curl_off_t share =
        std::max<curl_off_t>(1, param.speed_limit / std::max(1, param.connections));
    curl_easy_setopt(h, CURLOPT_MAX_RECV_SPEED_LARGE, share);
  }
  // A trickle of a byte now and then is never silent for long, and would keep a connection
  // alive for ever.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(param.low_speed_limit));
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(param.low_speed_seconds));
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &DownloadConnection::OnHeaderLine);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &DownloadConnection::OnData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(h, CURLOPT_PRIVATE, this);
  last_activity = Clock::now();
  return h;
}

size_t DownloadConnection::OnHeaderLine(char* data, size_t size, size_t count, void* self) {
  auto& connection = *static_cast<DownloadConnection*>(self);
  const size_t length = size * count;
  connection.last_activity = Clock::now();
  connection.head_.AddLine(std::string_view(data, length));
  if (!connection.head_.Complete() || connection.head_.Intermediate()) return length;
  return connection.sink_.OnResponse(connection) ? length : 0;
}

size_t DownloadConnection::OnData(char* data, size_t size, size_t count, void* self) {
  auto& connection = *static_cast<DownloadConnection*>(self);
  const size_t length = size * count;
  connection.last_activity = Clock::now();
  return connection.sink_.OnBody(connection, std::string_view(data, length)) ? length : 0;
}

}  // namespace hangar
