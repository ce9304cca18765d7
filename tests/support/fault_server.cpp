#include "support/fault_server.h"

#include <sstream>

#include "support/http_get.h"

namespace hangar::testing {

namespace {

constexpr long kRequestTimeoutMs = 5000;

std::vector<std::string> LinesOf(const std::string& url) {
  const HttpAnswer answer = HttpGet(url, kRequestTimeoutMs);
  std::istringstream lines(answer.status == 200 ? answer.body : "");
  std::vector<std::string> listed;
  for (std::string line; std::getline(lines, line);) listed.push_back(line);
  return listed;
}

}  // namespace

std::string FaultServer::Url(const std::string& behaviour, std::int64_t size,
                             const std::string& query) const {
  return base_url_ + "/" + behaviour + "/" + std::to_string(size) +
         (query.empty() ? "" : "?" + query);
}

std::vector<std::string> FaultServer::RangesRequested(const std::string& path_and_query) const {
  return LinesOf(base_url_ + "/_requests?key=" + UrlEscaped(path_and_query));
}

std::vector<std::string> FaultServer::ConnectionsOfRequests(
    const std::string& path_and_query) const {
  return LinesOf(base_url_ + "/_connections?key=" + UrlEscaped(path_and_query));
}

std::string FaultServerBody(std::int64_t size) {
  std::string body(static_cast<std::string::size_type>(size), '\0');
  for (std::int64_t i = 0; i < size; ++i) {
    body[static_cast<std::string::size_type>(i)] =
        static_cast<char>(((i * 31) ^ (i >> 8) ^ (i >> 16)) & 0xFF);
  }
  return body;
}

}  // namespace hangar::testing
