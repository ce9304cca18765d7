// A private HTTP/1.1 server on a free loopback port that misbehaves on request, for the download
// engine's tests: fault_http_server.py, started and stopped by this class. A URL names what the
// server does and how many bytes it serves: /<behaviour>/<size>[?query]. The behaviours
// (ranges, noranges, nolength, redirect, missing, gone, forbidden, cut, error500, stall, short,
// wrongstart, longbody) and the query option rate=<bytes per second> are described in the
// script. The server keeps its state per path and query, so a test that adds a query parameter
// of its own (k=<name>) gets fresh state; each FaultServer is a server of its own.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hangar::testing {

class FaultServer {
 public:
  FaultServer();
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  // False when the server could not be started; its complaint is then on standard error.
  bool Started() const { return !base_url_.empty(); }
  // "http://127.0.0.1:PORT", without a trailing "/".
  const std::string& BaseUrl() const { return base_url_; }
  // BaseUrl() + "/<behaviour>/<size>", with "?" + query when the query is not empty.
  std::string Url(const std::string& behaviour, std::int64_t size,
                  const std::string& query = "") const;
  // The Range header of every request the server received so far for "/<behaviour>/<size>
  // [?query]", in arrival order; "-" for a request without one.
  std::vector<std::string> RangesRequested(const std::string& path_and_query) const;
  // The client port of each of those requests: requests over one connection have the same.
  std::vector<std::string> ConnectionsOfRequests(const std::string& path_and_query) const;

 private:
  std::string base_url_;
  // A Windows test program under Wine has the launcher on the host start and stop the server
  // (launched_server.h); elsewhere the program does.
#ifndef _WIN32
  bool StartOnFreePort();
  bool WaitUntilServing();
  void Stop();

  pid_t pid_ = -1;
  // The write end of the server's standard input: when this process dies, the server sees the
  // end of its input and stops too, instead of outliving the test run.
  int lifeline_ = -1;
#endif
};

// The `size` bytes the server serves: byte i is ((i * 31) ^ (i >> 8) ^ (i >> 16)) & 0xFF.
std::string FaultServerBody(std::int64_t size);

}  // namespace hangar::testing
