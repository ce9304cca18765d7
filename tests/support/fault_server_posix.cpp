#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/child_process.h"
#include "support/fault_server.h"
#include "support/http_get.h"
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
    if (HttpGet(base_url_ + "/_requests", kRequestTimeoutMs).status == 200) return true;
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

}  // namespace hangar::testing
