// modctl's install, uninstall and verify against plain tools doing the same work without any of
// its guarantees: bsdtar into a temporary folder and cp -r into res_mods, rm -rf of the same
// files, sha256sum of the same files. The two sides take turns, round by round, so that a change
// in the machine's load hits both alike; each figure is a median of five rounds, and each ratio is
// modctl's time over the peer's.
// Usage: bench_install [megabytes [install|uninstall|verify]]
//   (default 203: 2,000 files; the uninstall case has 20,000; every case unless one is named)
// A command in BENCH_MODCTL_PREFIX runs each modctl, as in "perf record -g -o /tmp/p.data --".
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "package_content.h"
#include "support/package_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 5;
constexpr int kLargePackageFiles = 2000;
constexpr int kManyFiles = 20000;
constexpr char kVersion[] = "0.9.19.0.2";

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Wall seconds of a shell command; negative when it failed.
double Seconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return status == 0 ? elapsed.count() : -1;
}

double Median(std::vector<double> values) {
  if (std::any_of(values.begin(), values.end(), [](double v) { return v < 0; })) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Side {
  std::string label;
  std::function<std::string()> prepare;  // untimed, before each round: answers the command
};

// Runs both sides in turn and prints their medians and the ratio of the first to the second.
void Compare(const std::string& what, const Side& ours, const Side& peer, double aim) {
  std::vector<double> ours_seconds, peer_seconds;
  for (int round = 0; round < kRounds; ++round) {
    for (auto [side, seconds] : {std::pair{&ours, &ours_seconds}, {&peer, &peer_seconds}}) {
      const std::string command = side->prepare();
      ::sync();
      seconds->push_back(Seconds(command));
    }
  }
  const double a = Median(ours_seconds);
  const double b = Median(peer_seconds);
  std::printf("%s\n  %-40s %8.3f s\n  %-40s %8.3f s\n", what.c_str(), ours.label.c_str(), a,
              peer.label.c_str(), b);
  if (a > 0 && b > 0) std::printf("  ratio %.2f (aim at most %.2f)\n", a / b, aim);
}

class Bench {
 public:
  explicit Bench(fs::path work) : work_(std::move(work)) {}

  bool MakePackages(std::uint64_t megabytes) {
    return hangar::testing::BuildPackage(
               large_, hangar::bench::BenchPackage(kLargePackageFiles, megabytes * 1000000)) &&
           hangar::testing::BuildPackage(
               many_, hangar::bench::BenchPackage(kManyFiles, std::uint64_t{kManyFiles} * 1000));
  }

  void Install() const {
    const Side ours{"modctl install", [this] {
                      FreshGame();
                      return Modctl("install " + Quoted(large_));
                    }};
    const Side peer{"bsdtar -xf, cp -r", [this] {
                      FreshGame();
                      return Extract(large_);
                    }};
    Compare("install of " + Describe(large_, kLargePackageFiles), ours, peer, 0.7);
  }

  void Uninstall() const {
    const Side ours{"modctl uninstall", [this] {
                      FreshGame();
                      return Modctl("uninstall " + InstallOf(many_));
                    }};
    const Side peer{"rm -rf", [this] {
                      FreshGame();
                      std::system(Extract(many_).c_str());
                      return "rm -rf " + Quoted(Mods() / "gui");
                    }};
    Compare("uninstall of " + std::to_string(kManyFiles) + " files", ours, peer, 1.5);
  }

  // The files are in the page cache for both sides, as after an install.
  void Verify() const {
    FreshGame();
    InstallOf(large_);
    const Side ours{"modctl verify", [this] { return Modctl("verify"); }};
    const Side peer{"find -type f -exec sha256sum {} +", [this] {
                      return "find " + Quoted(Mods()) + " -type f -exec sha256sum {} + >/dev/null";
                    }};
    Seconds(ours.prepare());
    Seconds(peer.prepare());
    Compare("verify of " + Describe(large_, kLargePackageFiles), ours, peer, 0.6);
  }

 private:
  // bsdtar into a temporary folder, then cp -r of its Files into res_mods.
  std::string Extract(const fs::path& package) const {
    Remove(work_ / "extracted");
    fs::create_directories(work_ / "extracted");
    return "bsdtar -xf " + Quoted(package) + " -C " + Quoted(work_ / "extracted") + " && cp -r " +
           Quoted(work_ / "extracted/Files/.") + " " + Quoted(Mods());
  }

  static void Remove(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
  }

  static std::string Describe(const fs::path& package, int files) {
    return std::to_string(files) + " files (" + std::to_string(fs::file_size(package) / 1000000) +
           " MB packed)";
  }

  fs::path Mods() const { return work_ / "game" / "res_mods" / kVersion; }

  void FreshGame() const {
    Remove(work_ / "game");
    fs::create_directories(Mods());
  }

  std::string Modctl(const std::string& command) const {
    const char* prefix = std::getenv("BENCH_MODCTL_PREFIX");
    return std::string(prefix ? prefix : "") + " " + Quoted(MODCTL_PATH) + " --game " +
           Quoted(work_ / "game") + " --version " + kVersion + " " + command + " >" +
           Quoted(work_ / "modctl.out") + " 2>&1";
  }

  // Installs the package untimed and answers its InstallTime, the last line modctl prints.
  std::string InstallOf(const fs::path& package) const {
    std::system(Modctl("install " + Quoted(package)).c_str());
    std::ifstream out(work_ / "modctl.out");
    std::string line, last;
    while (std::getline(out, line)) {
      if (!line.empty()) last = line;
    }
    return last;
  }

  fs::path work_;
  fs::path large_ = work_ / "large.wbp";
  fs::path many_ = work_ / "many.wbp";
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 203;
  const std::string only = argc > 2 ? argv[2] : "";
  if (megabytes == 0 ||
      (!only.empty() && only != "install" && only != "uninstall" && only != "verify")) {
    std::fprintf(stderr, "usage: %s [megabytes [install|uninstall|verify]]\n", argv[0]);
    return 2;
  }
  if (std::system("command -v bsdtar >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "bsdtar is missing: scripts/setup installs it\n");
    return 1;
  }
  const fs::path work =
      fs::temp_directory_path() / ("hangar-bench-install-" + std::to_string(getpid()));
  fs::create_directories(work);
  Bench bench(work);
  int status = 1;
  if (bench.MakePackages(megabytes)) {
    if (only.empty() || only == "install") bench.Install();
    if (only.empty() || only == "uninstall") bench.Uninstall();
    if (only.empty() || only == "verify") bench.Verify();
    status = 0;
  } else {
    std::fprintf(stderr, "could not build the packages under %s\n", work.c_str());
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return status;
}
