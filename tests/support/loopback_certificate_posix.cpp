#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/loopback_certificate.h"

extern char** environ;

namespace hangar::testing {

namespace {

constexpr char kOpenssl[] = "/usr/bin/openssl";

// Runs openssl with `arguments`, its output thrown away; true when it succeeded.
bool RunOpenssl(std::initializer_list<std::string> arguments) {
  std::vector<char*> argv{const_cast<char*>(kOpenssl)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, kOpenssl, &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace

LoopbackCertificate::LoopbackCertificate() {
  // An elliptic-curve key is made in an instant; the address is the name that libcurl checks.
  made_ = RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                      "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                      "subjectAltName=IP:127.0.0.1", "-keyout", KeyFile().string(), "-out",
                      CertificateFile().string()});
}

}  // namespace hangar::testing
