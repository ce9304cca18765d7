#include <fstream>

#include "support/http_get.h"
#include "support/launched_server.h"

namespace hangar::testing {

namespace {

// Starting nginx may take the launcher a few tries on other ports.
constexpr long kLaunchTimeoutMs = 60'000;

// Written by the launcher when it starts; a path of the host, which Wine finds on the drive of
// the test's working folder.
std::string LauncherAddress() {
  std::ifstream in(HANGAR_TEST_SERVERS_ADDRESS_FILE);
  std::string address;
  std::getline(in, address);
  return address;
}

}  // namespace

std::optional<std::string> LaunchServer(const std::string& request, std::string& complaint) {
  const std::string launcher = LauncherAddress();
  if (launcher.empty()) {
    complaint =
        "No launcher of the test servers: ctest's fixture test_servers_start starts it "
        "and writes " HANGAR_TEST_SERVERS_ADDRESS_FILE;
    return std::nullopt;
  }
  const HttpAnswer answer = HttpGet(launcher + "/" + request, kLaunchTimeoutMs);
  if (answer.status != 200) {
    complaint =
        answer.status == 0 ? "The launcher at " + launcher + " does not answer" : answer.body;
    return std::nullopt;
  }
  return answer.body;
}

void StopLaunchedServer(const std::string& address) {
  HttpGet(LauncherAddress() + "/stop?address=" + UrlEscaped(address), kLaunchTimeoutMs);
}

std::string LauncherPath(const std::filesystem::path& path) {
  const std::u8string text = std::filesystem::absolute(path).u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace hangar::testing
