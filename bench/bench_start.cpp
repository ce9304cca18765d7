// Start-up of the two programs, timed from outside as a player waits for it: from starting the
// process to the window that shows what the player came for, on the offscreen platform. The
// programs run from a folder of their own, with a settings file that names a game folder and the
// demo site, which the tests' nginx serves; HANGAR_EXIT_WHEN_SHOWN makes them say "shown" at that
// moment and close.
//   (a) hangar to its main window: aim 1.3 s, the program's own wait of one second with the
//       splash included;
//   (b) modsetup with a package of 200 MB to its window showing the package's name: aim 0.5 s.
// Each figure is the median of five starts after one untimed start.
// Usage: bench_start [megabytes]   (default 200)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/setting_keys.h"
#include "config/settings.h"
#include "package_content.h"
#include "platform/code_page.h"
#include "support/nginx_server.h"
#include "support/package_builder.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 5;
constexpr int kPackageFiles = 2000;
constexpr auto kTimeout = std::chrono::seconds(60);

// Seconds from starting `program` with `arguments` to its line "shown"; negative when it did not
// come. The program is then waited for, as it ends by itself.
double SecondsToShown(const fs::path& program, const std::vector<std::string>& arguments) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The browser engine and Qt tell a lot about the offscreen platform.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> texts{program.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const bool spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  double seconds = -1;
  std::string said;
  while (spawned && said.find("shown\n") == std::string::npos) {
    pollfd ready{out[0], POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        start + kTimeout - std::chrono::steady_clock::now());
    char buffer[256];
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t count = ::read(out[0], buffer, sizeof buffer);
    if (count <= 0) break;
    said.append(buffer, static_cast<std::size_t>(count));
    if (said.find("shown\n") != std::string::npos) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  ::close(out[0]);
  if (spawned) {
    if (seconds < 0) ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  return seconds;
}

// One untimed start, then the median of kRounds.
void Report(const char* what, double aim, const fs::path& program,
            const std::vector<std::string>& arguments) {
  SecondsToShown(program, arguments);
  std::vector<double> seconds;
  for (int round = 0; round < kRounds; ++round) {
    seconds.push_back(SecondsToShown(program, arguments));
  }
  std::sort(seconds.begin(), seconds.end());
  if (seconds.front() < 0) {
    std::printf("%s: did not show within %lld s\n", what, static_cast<long long>(kTimeout.count()));
    return;
  }
  std::printf("%s: %.2f s, median of %d (fastest %.2f s; aim at most %.1f s)\n", what,
              seconds[seconds.size() / 2], kRounds, seconds.front(), aim);
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 200;
  if (megabytes == 0) {
    std::fprintf(stderr, "usage: %s [megabytes]\n", argv[0]);
    return 2;
  }
  const hangar::testing::NginxServer site;
  if (!site.Started()) {
    std::fprintf(stderr, "nginx did not start: %s\n", site.ErrorLog().c_str());
    return 1;
  }
  const hangar::testing::TempFolder root;
  // The programs find their settings file beside them.
  const fs::path run = root.native() / "run";
  fs::create_directories(run);
  for (const char* program : {HANGAR_PATH, MODSETUP_PATH}) {
    fs::copy_file(program, run / fs::path(program).filename());
  }
  for (const char* folder : {"game/res_mods", "home", "tmp"}) {
    fs::create_directories(root.native() / folder);
  }
  hangar::Settings settings(root.ansi() + "\\run\\" + hangar::Ansi("配置.ini"));
  settings.WriteSetting(hangar::keys::kSectionSettings, hangar::keys::kGamePath,
                        root.ansi() + "\\game");
  // The first start's association repair asks questions and changes the user's settings.
  settings.WriteSetting(hangar::keys::kSectionSettings, hangar::keys::kFirstRun,
                        hangar::Ansi("真"));
  settings.WriteSetting(hangar::keys::kSectionSites, hangar::keys::kMakerSite, site.BaseUrl());
  settings.WriteSetting(hangar::keys::kSectionSites, hangar::keys::kBoxSite,
                        site.BaseUrl() + "/box");
  settings.WriteSetting(hangar::keys::kSectionSites, hangar::keys::kDownloadSite,
                        site.BaseUrl().substr(site.BaseUrl().find("//") + 2) + "/dl");
  // What the programs write of their own goes into the benchmark's folder.
  const std::string home = (root.native() / "home").string();
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  ::setenv("TMPDIR", (root.native() / "tmp").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  ::setenv("HANGAR_EXIT_WHEN_SHOWN", "1", 1);

  Report("hangar to its main window", 1.3, run / "hangar", {});

  const fs::path package = root.native() / "bench.wbp";
  if (!hangar::testing::BuildPackage(
          package, hangar::bench::BenchPackage(kPackageFiles, megabytes * 1000000))) {
    std::fprintf(stderr, "could not build the package under %s\n", root.native().c_str());
    return 1;
  }
  const std::string what = "modsetup with a package of " + std::to_string(megabytes) +
                           " MB to its name (" + std::to_string(fs::file_size(package) / 1000000) +
                           " MB packed)";
  Report(what.c_str(), 0.5, run / "modsetup", {package.string()});
  return 0;
}
