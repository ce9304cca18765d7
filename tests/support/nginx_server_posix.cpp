#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

#include "support/child_process.h"
#include "support/nginx_server.h"

extern char** environ;

namespace hangar::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr char kNginx[] = "/usr/sbin/nginx";
constexpr char kLoopback[] = "127.0.0.1";
// Another process may take the free port between the look-up and nginx's bind.
constexpr int kStartAttempts = 5;
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The configuration is UTF-8 text of the file system, not ANSI text of the product.
void ReplaceEvery(std::string& text, std::string_view placeholder, const std::string& value) {
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

sockaddr_in SocketAddress(const std::string& address, int port) {
  sockaddr_in socket_address{};
  socket_address.sin_family = AF_INET;
  inet_pton(AF_INET, address.c_str(), &socket_address.sin_addr);
  socket_address.sin_port = htons(static_cast<uint16_t>(port));
  return socket_address;
}

bool Accepts(const std::string& address, int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const sockaddr_in socket_address = SocketAddress(address, port);
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&socket_address), sizeof(socket_address)) == 0;
  close(fd);
  return connected;
}

pid_t Spawn(const fs::path& prefix, const fs::path& config) {
  const std::string prefix_arg = prefix.string();
  const std::string error_log = (prefix / "error.log").string();
  const std::string config_arg = config.string();
  const std::string output = (prefix / "output.log").string();
  char* const argv[] = {const_cast<char*>(kNginx),
                        const_cast<char*>("-p"),
                        const_cast<char*>(prefix_arg.c_str()),
                        const_cast<char*>("-e"),
                        const_cast<char*>(error_log.c_str()),
                        const_cast<char*>("-c"),
                        const_cast<char*>(config_arg.c_str()),
                        const_cast<char*>("-g"),
                        const_cast<char*>("daemon off;"),
                        nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  if (posix_spawn(&pid, kNginx, &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address = SocketAddress(kLoopback, 0);
  socklen_t length = sizeof(address);
  int port = 0;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

NginxServer::NginxServer(fs::path root) : root_(std::move(root)) {
  for (int attempt = 0; attempt < kStartAttempts && !Started(); ++attempt) StartOnFreePort();
}

NginxServer::NginxServer(fs::path root, const LoopbackCertificate& certificate)
    : root_(std::move(root)), certificate_(&certificate) {
  for (int attempt = 0; attempt < kStartAttempts && !Started(); ++attempt) StartOnFreePort();
}

NginxServer::NginxServer(fs::path root, std::string address)
    : root_(std::move(root)), address_(std::move(address)) {
  for (int attempt = 0; attempt < kStartAttempts && !Started(); ++attempt) StartOnFreePort();
}

NginxServer::~NginxServer() { Stop(); }

std::string NginxServer::ErrorLog() const {
  return ReadAll(prefix_.native() / "error.log") + ReadAll(prefix_.native() / "output.log");
}

bool NginxServer::StartOnFreePort() {
  port_ = FreeLoopbackPort();
  if (port_ == 0) return false;
  std::string config = ReadAll(fs::path(HANGAR_SITE_DIR).parent_path() / "nginx.conf.in");
  ReplaceEvery(config, "@PORT@", std::to_string(port_));
  ReplaceEvery(config, "@ROOT@", root_.string());
  ReplaceEvery(config, "@PREFIX@", prefix_.native().string());
  const std::string listen = "listen " + address_ + ":" + std::to_string(port_);
  ReplaceEvery(config, "listen " + std::string(kLoopback) + ":" + std::to_string(port_) + ";",
               listen + ";");
  if (certificate_ != nullptr) {
    ReplaceEvery(config, listen + ";",
                 listen + " ssl;\n    ssl_certificate \"" +
                     certificate_->CertificateFile().string() + "\";\n    ssl_certificate_key \"" +
                     certificate_->KeyFile().string() + "\";");
  }
  const fs::path config_path = prefix_.native() / "nginx.conf";
  std::ofstream(config_path, std::ios::binary) << config;
  std::error_code ignored;
  fs::remove(prefix_.native() / "nginx.pid", ignored);

  pid_ = Spawn(prefix_.native(), config_path);
  if (pid_ <= 0 || !WaitUntilServing()) {
    pid_ = -1;
    return false;
  }
  base_url_ = (certificate_ != nullptr ? "https" : "http") + std::string("://") + address_ + ":" +
              std::to_string(port_);
  return true;
}

// nginx writes its pid file only after it has bound the port, so a connection before that
// may reach whoever took the port in the meantime.
bool NginxServer::WaitUntilServing() {
  const fs::path pid_file = prefix_.native() / "nginx.pid";
  const auto deadline = Clock::now() + kStartTimeout;
  while (Clock::now() < deadline) {
    if (ChildExited(pid_)) return false;
    if (ReadAll(pid_file) == std::to_string(pid_) + "\n" && Accepts(address_, port_)) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  Stop();
  return false;
}

void NginxServer::Stop() {
  if (pid_ <= 0) return;
  StopChild(pid_);
  pid_ = -1;
}

}  // namespace hangar::testing
