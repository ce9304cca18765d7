// A private nginx on a free loopback port, for tests that need a web site. It serves a folder
// with the demo site's own configuration (site/nginx.conf.in), so tests see what the demo
// serves: ranges, redirects, error pages, the download host's speed limit.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/loopback_certificate.h"
#include "support/temp_folder.h"

namespace hangar::testing {

class NginxServer {
 public:
  // Serves `root`; the default is the demo site's folder site/www.
  explicit NginxServer(std::filesystem::path root = HANGAR_SITE_DIR);
  // Serves `root` over https with `certificate`, which must outlive the server.
  NginxServer(std::filesystem::path root, const LoopbackCertificate& certificate);
  // Serves `root` over http on `address`, an IPv4 address of the calling thread's network
  // namespace, in place of the loopback (not on Windows).
  NginxServer(std::filesystem::path root, std::string address);
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  // False when nginx could not be started; the error log is then in ErrorLog().
  bool Started() const { return !base_url_.empty(); }
  // "http://ADDRESS:PORT" (https with a certificate), without a trailing "/"; the address is
  // 127.0.0.1 unless one was given.
  const std::string& BaseUrl() const { return base_url_; }
  std::string ErrorLog() const;

 private:
  std::filesystem::path root_;
  const LoopbackCertificate* certificate_ = nullptr;
  std::string base_url_;
  // A Windows test program under Wine has the launcher on the host start and stop nginx
  // (launched_server.h), and keeps what the launcher said when it failed; elsewhere the program
  // starts nginx with a prefix folder of its own.
#ifdef _WIN32
  std::string complaint_;
#else
  bool StartOnFreePort();
  bool WaitUntilServing();
  void Stop();

  std::string address_ = "127.0.0.1";
  TempFolder prefix_;
  pid_t pid_ = -1;
  int port_ = 0;
#endif
};

// A loopback port that nothing listens on at the moment of the call.
int FreeLoopbackPort();

}  // namespace hangar::testing
