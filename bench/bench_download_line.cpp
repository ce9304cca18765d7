// Downloads over a slow, lossy line: 30 ms each way (a round trip of 60 ms) and 1 % of the
// packets lost each way, between nginx and the clients in two network namespaces of this process
// (lossy_line.h). The server sends with CUBIC, as most servers do, which slows a connection down at
// each loss: one connection carries about 0.3 MB/s, so how many connections there are and how
// they share the file decide the time.
//   (a) one 100 MB file: modctl download against aria2c -x5 -s5. curl's one connection would
//       take about six minutes a round, and is left out.
//   (b) 200 files of 50 KB one after another: the download engine as hangar runs it, one
//       Download object with one task after another, against aria2c -j1 -i and curl with the
//       200 addresses on one command line, which keep their connection from one file to the next.
// The sides take turns, round by round; each figure is a median of three rounds, and each ratio
// is ours over the peer's. Needs root (network namespaces, a tun device) and iproute2; skips,
// saying why, without them.
// Usage: bench_download_line [megabytes]   (default 100; about 16 minutes)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "download_commands.h"
#include "lossy_line.h"
#include "net/download.h"
#include "net/task_param.h"
#include "support/nginx_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using hangar::bench::LossyLine;

constexpr int kRounds = 3;
constexpr LossyLine::Shape kLine{.delay = std::chrono::milliseconds(30), .loss = 0.01};
constexpr int kSmallFiles = 200;
constexpr std::uint64_t kSmallFileBytes = 50000;
constexpr auto kInterruptCheck = std::chrono::milliseconds(100);

// Set by Ctrl-C: the rounds stop, and the namespaces, nginx and the files go.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// Wall seconds of a shell command; negative when it failed.
double Seconds(const std::string& command) {
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  // std::system ignores Ctrl-C in this process while the command runs; the command ends of it.
  if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM)) {
    interrupted = 1;
  }
  return status == 0 ? elapsed.count() : -1;
}

double Median(std::vector<double> values) {
  if (std::any_of(values.begin(), values.end(), [](double v) { return v < 0; })) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FreshFolder(const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
}

struct Side {
  std::string label;
  // One round: its seconds, negative when it failed or fetched other bytes.
  std::function<double()> run;
};

// Runs the sides in turn, round by round, and prints their medians and the ratio of the first
// (ours) to each of the others; `aim` is the ratio to the second that ours should not exceed.
void Compare(const std::string& what, const std::vector<Side>& sides, double aim) {
  std::vector<std::vector<double>> seconds(sides.size());
  for (int round = 0; round < kRounds && !interrupted; ++round) {
    for (std::size_t i = 0; i < sides.size() && !interrupted; ++i) {
      seconds[i].push_back(sides[i].run());
    }
  }
  if (interrupted) return;
  std::printf("%s\n", what.c_str());
  std::vector<double> medians;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    medians.push_back(Median(seconds[i]));
    std::printf("  %-40s %8.3f s\n", sides[i].label.c_str(), medians[i]);
  }
  for (std::size_t i = 1; i < sides.size(); ++i) {
    if (medians[0] <= 0 || medians[i] <= 0) continue;
    std::printf("  ratio to %-31s %8.2f", sides[i].label.c_str(), medians[0] / medians[i]);
    if (i == 1) std::printf(" (aim at most %.2f)", aim);
    std::printf("\n");
  }
  std::fflush(stdout);
}

// What the component reports of its task's end, handed to the thread that waits for it.
struct TaskEnd {
  std::mutex mutex;
  std::condition_variable changed;
  bool ended = false;
  bool complete = false;
};

// One Download object fetches the addresses into `folder` one after another with the product's
// parameters, as hangar does when a player downloads one package after another. Negative when
// one of them failed.
double EngineSeconds(const std::vector<std::string>& urls, const fs::path& folder) {
  const auto start = Clock::now();
  hangar::Download download;
  for (const std::string& url : urls) {
    const auto end = std::make_shared<TaskEnd>();
    hangar::TaskParam param;
    hangar::SetProductStartFields(param);
    param.address = url;
    param.save_path = (folder / url.substr(url.rfind('/') + 1)).string();
    param.notification_handler = [end](int type, std::int64_t detail, std::int64_t, std::int64_t,
                                       const hangar::TaskStatus&) {
      if (type == hangar::kNoticeTaskEnded) {
        const std::lock_guard lock(end->mutex);
        end->ended = true;
        end->complete = detail == static_cast<std::int64_t>(hangar::TaskResult::kComplete);
        end->changed.notify_all();
      }
      return 0;
    };
    if (!download.AddTask(param)) return -1;
    std::unique_lock lock(end->mutex);
    while (!end->changed.wait_for(lock, kInterruptCheck, [&] { return end->ended; })) {
      if (interrupted) return -1;
    }
    if (!end->complete) return -1;
  }
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  return elapsed.count();
}

class Bench {
 public:
  Bench(fs::path work, std::string base_url)
      : work_(std::move(work)), base_url_(std::move(base_url)) {}

  bool WriteFiles(std::uint64_t megabytes) {
    fs::create_directories(Site() / "small");
    bool written = hangar::bench::WriteRandomFile(Site() / "file.bin", megabytes * 1000000, 2026);
    for (int i = 0; i < kSmallFiles && written; ++i) {
      const std::string name = SmallName(i);
      written = hangar::bench::WriteRandomFile(Site() / "small" / name, kSmallFileBytes,
                                               static_cast<std::uint64_t>(i));
      small_urls_.push_back(base_url_ + "/small/" + name);
    }
    std::ofstream list(work_ / "list.txt");
    for (const std::string& url : small_urls_) list << url << "\n";
    return written && static_cast<bool>(list);
  }

  void LargeFile(std::uint64_t megabytes) const {
    const std::string url = base_url_ + "/file.bin";
    const fs::path out = work_ / "out.bin";
    std::vector<Side> sides = {
        {"modctl download", [=, this] { return Fetch(hangar::bench::ModctlDownload(url, out)); }}};
    if (hangar::bench::ToolExists("aria2c")) {
      sides.push_back(
          {"aria2c -x5 -s5", [=, this] { return Fetch(hangar::bench::Aria2Download(url, out)); }});
    }
    Compare("(a) one file of " + std::to_string(megabytes) + " MB", sides, 1.0);
  }

  void SmallFiles() const {
    const fs::path out = work_ / "out";
    std::vector<Side> sides = {{"Download, one task after another", [=, this] {
                                  FreshFolder(out);
                                  return SameSmallFiles(EngineSeconds(small_urls_, out), out);
                                }}};
    if (hangar::bench::ToolExists("aria2c")) {
      sides.push_back({"aria2c -j1 -x5 -s5 -i list", [=, this] {
                         FreshFolder(out);
                         return SameSmallFiles(
                             Seconds(hangar::bench::Aria2DownloadList(work_ / "list.txt", out)),
                             out);
                       }});
    }
    if (hangar::bench::ToolExists("curl")) {
      sides.push_back({"curl --remote-name-all URL...", [=, this] {
                         FreshFolder(out);
                         return SameSmallFiles(
                             Seconds(hangar::bench::CurlDownloadAll(small_urls_, out)), out);
                       }});
    }
    Compare("(b) " + std::to_string(kSmallFiles) + " files of " +
                std::to_string(kSmallFileBytes / 1000) + " KB, one after another",
            sides, 1.0);
  }

 private:
  fs::path Site() const { return work_ / "site"; }

  static std::string SmallName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.bin", i);
    return name;
  }

  // The seconds of a command that fetches the large file into out.bin; negative when it failed
  // or the bytes differ.
  double Fetch(const std::string& command) const {
    std::error_code ec;
    fs::remove(work_ / "out.bin", ec);
    const double seconds = Seconds(command);
    const bool same =
        seconds >= 0 && hangar::bench::SameBytes(Site() / "file.bin", work_ / "out.bin");
    fs::remove(work_ / "out.bin", ec);
    return same ? seconds : -1;
  }

  double SameSmallFiles(double seconds, const fs::path& folder) const {
    for (int i = 0; i < kSmallFiles && seconds >= 0; ++i) {
      if (ReadAll(folder / SmallName(i)) != ReadAll(Site() / "small" / SmallName(i))) seconds = -1;
    }
    return seconds;
  }

  fs::path work_;
  std::string base_url_;
  std::vector<std::string> small_urls_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100;
  if (megabytes == 0) {
    std::fprintf(stderr, "usage: %s [megabytes]\n", argv[0]);
    return 2;
  }
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  LossyLine line(kLine);
  if (!line.Failure().empty()) {
    std::printf("skipped: no lossy line (it needs root, a tun device and iproute2): %s\n",
                line.Failure().c_str());
    return 0;
  }
  const fs::path work =
      fs::temp_directory_path() / ("hangar-bench-download-line-" + std::to_string(getpid()));
  fs::create_directories(work / "site");
  int status = 1;
  {
    // nginx runs in the server's namespace, every client in the client's.
    line.Enter(LossyLine::Side::kServer);
    hangar::testing::NginxServer site(work / "site", LossyLine::ServerAddress());
    line.Enter(LossyLine::Side::kClient);
    Bench bench(work, site.BaseUrl());
    if (!site.Started()) {
      std::fprintf(stderr, "nginx did not start: %s\n", site.ErrorLog().c_str());
    } else if (!bench.WriteFiles(megabytes)) {
      std::fprintf(stderr, "could not write the files under %s\n", work.c_str());
    } else {
      std::printf("line: %lld ms each way, %.0f %% of the packets lost each way, CUBIC\n",
                  static_cast<long long>(kLine.delay.count() / 1000), kLine.loss * 100);
      bench.LargeFile(megabytes);
      bench.SmallFiles();
      status = interrupted ? 130 : 0;
    }
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return status;
}
