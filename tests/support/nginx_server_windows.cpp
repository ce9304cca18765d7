#include <winsock2.h>

#include <utility>

#include "support/http_get.h"
#include "support/launched_server.h"
#include "support/nginx_server.h"

namespace hangar::testing {

namespace fs = std::filesystem;

int FreeLoopbackPort() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
  int port = 0;
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (probe != INVALID_SOCKET) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    if (bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port = ntohs(address.sin_port);
    }
    closesocket(probe);
  }
  WSACleanup();
  return port;
}

// No https here: Wine's Schannel takes a certificate that no authority signed, so a test of
// trust would show nothing.
NginxServer::NginxServer(fs::path root) : root_(std::move(root)) {
  base_url_ =
      LaunchServer("nginx?root=" + UrlEscaped(LauncherPath(root_)), complaint_).value_or("");
}

NginxServer::~NginxServer() {
  if (Started()) StopLaunchedServer(base_url_);
}

std::string NginxServer::ErrorLog() const { return complaint_; }

}  // namespace hangar::testing
