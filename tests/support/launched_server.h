// The tests' web servers for a Windows test program under Wine, which cannot start or stop the
// host's nginx or the fault server: the launcher on the host (test_servers.py, which the tests'
// fixture starts before the first test and stops after the last) does, on request.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hangar::testing {

// Asks the launcher for a server: `request` is its request, such as "fault" or
// "nginx?root=...". The server's address, "http://127.0.0.1:PORT"; nothing when it did not
// start, with the reason in `complaint`.
std::optional<std::string> LaunchServer(const std::string& request, std::string& complaint);

// Asks the launcher to stop the server at `address`.
void StopLaunchedServer(const std::string& address);

// `path` as the launcher takes it: absolute, in UTF-8.
std::string LauncherPath(const std::filesystem::path& path);

}  // namespace hangar::testing
