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
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  // False when nginx could not be started; the error log is then in ErrorLog().
  bool Started() const { return pid_ > 0; }
  // "http://127.0.0.1:PORT" (https with a certificate), without a trailing "/".
  const std::string& BaseUrl() const { return base_url_; }
  std::string ErrorLog() const;

 private:
  bool StartOnFreePort();
  bool WaitUntilServing();
  void Stop();

  std::filesystem::path root_;
  const LoopbackCertificate* certificate_ = nullptr;
  TempFolder prefix_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string base_url_;
};

// A loopback port that nothing listens on at the moment of the call.
int FreeLoopbackPort();

}  // namespace hangar::testing
