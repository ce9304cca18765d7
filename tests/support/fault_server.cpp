#include "support/fault_server.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "net/curl_global.h"
#include "support/child_process.h"
#include "support/nginx_server.h"

extern char** environ;

namespace hangar::testing {

using Clock = std::chrono::steady_clock;

namespace {

constexpr char kPython[] = "python3";
constexpr char kScript[] = HANGAR_TEST_SUPPORT_DIR "/fault_http_server.py";
// Another process may take the free port between the look-up and the server's bind.
constexpr int kStartAttempts = 5;
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr long kRequestTimeoutMs = 5000;

size_t AppendBody(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// The body of a 200 answer to a GET of `url`; nothing for any other outcome.
std::optional<std::string> Fetch(const std::string& url) {
  InitCurlOnce();
  const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return std::nullopt;
  std::string body;
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
  long status = 0;
  if (curl_easy_perform(handle) != CURLE_OK ||
      curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
    return std::nullopt;
  }
  return body;
}

std::string Escaped(const std::string& text) {
  char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
  std::string result = escaped == nullptr ? "" : escaped;
  curl_free(escaped);
  return result;
}

// The server's standard input is `input`; its output goes where this process's goes.
pid_t Spawn(int port, int input) {
  const std::string port_arg = std::to_string(port);
  char* const argv[] = {const_cast<char*>(kPython),
                        const_cast<char*>(kScript),
                        const_cast<char*>("--port"),
                        const_cast<char*>(port_arg.c_str()),
                        const_cast<char*>("--exit-with-stdin"),
                        nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  pid_t pid = -1;
  if (posix_spawnp(&pid, kPython, &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

FaultServer::FaultServer() {
  for (int attempt = 0; attempt < kStartAttempts && !Started(); ++attempt) StartOnFreePort();
}

FaultServer::~FaultServer() { Stop(); }

std::string FaultServer::Url(const std::string& behaviour, std::int64_t size,
                             const std::string& query) const {
  return base_url_ + "/" + behaviour + "/" + std::to_string(size) +
         (query.empty() ? "" : "?" + query);
}

std::vector<std::string> FaultServer::RangesRequested(const std::string& path_and_query) const {
  std::istringstream lines(
      Fetch(base_url_ + "/_requests?key=" + Escaped(path_and_query)).value_or(""));
  std::vector<std::string> ranges;
  for (std::string line; std::getline(lines, line);) ranges.push_back(line);
  return ranges;
}

bool FaultServer::StartOnFreePort() {
  const int port = FreeLoopbackPort();
  int lifeline[2];
  if (port == 0 || pipe2(lifeline, O_CLOEXEC) != 0) return false;
  pid_ = Spawn(port, lifeline[0]);
  close(lifeline[0]);
  lifeline_ = lifeline[1];
  base_url_ = "http://127.0.0.1:" + std::to_string(port);
  if (pid_ <= 0 || !WaitUntilServing()) {
    Stop();
    base_url_.clear();
    return false;
  }
  return true;
}

// Whoever took the port in the meantime answers no listing of requests, so a listing proves
// that the port is the server's.
bool FaultServer::WaitUntilServing() {
  const auto deadline = Clock::now() + kStartTimeout;
  while (Clock::now() < deadline) {
    if (ChildExited(pid_)) {
      pid_ = -1;
      return false;
    }
    if (Fetch(base_url_ + "/_requests")) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

void FaultServer::Stop() {
  if (pid_ > 0) StopChild(pid_);
  pid_ = -1;
  if (lifeline_ >= 0) close(lifeline_);
  lifeline_ = -1;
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
