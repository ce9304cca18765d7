// Downloading one file from nginx on loopback with modctl download (the manager's download
// component), aria2c with five connections and curl with one, in turns, on the same file:
//   (a) throttled to 4 MiB/s per connection, where five connections should take a fifth of the
//       time of one: the ideal is size / (5 × 4 MiB/s);
//   (b) unthrottled, where the loopback and the disk set the pace.
// Usage: bench_download [megabytes]   (default 100)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "download_commands.h"
#include "support/nginx_server.h"

namespace {

namespace fs = std::filesystem;
using hangar::bench::Aria2Download;
using hangar::bench::CurlDownload;
using hangar::bench::ModctlDownload;
using hangar::bench::SameBytes;
using hangar::bench::ToolExists;

constexpr int kRounds = 3;
constexpr double kThrottledBytesPerSecond = 4.0 * 1024 * 1024;
constexpr int kConnections = 5;

struct Contender {
  std::string label;
  // The command that fetches URL into the file, with these two put in.
  std::string (*command)(const std::string& url, const fs::path& file);
};

// Wall time of one download into a fresh file; negative when it failed or the bytes differ.
double TimeOnce(const Contender& contender, const std::string& url, const fs::path& source,
                const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(contender.command(url, file).c_str());
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const bool ok = status == 0 && SameBytes(source, file);
  fs::remove(file, ec);
  return ok ? elapsed.count() : -1;
}

std::vector<double> BestTimes(const std::vector<Contender>& contenders, const std::string& url,
                              const fs::path& source, const fs::path& work) {
  std::vector<double> best(contenders.size(), 1e30);
  // Rounds take turns, so that a change in the machine's load hits every contender alike.
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      const double time = TimeOnce(contenders[i], url, source, work / "out.bin");
      best[i] = time < 0 || best[i] < 0 ? -1 : std::min(best[i], time);
    }
  }
  return best;
}

void Report(const char* title, const std::vector<Contender>& contenders,
            const std::vector<double>& seconds) {
  std::printf("%s\n", title);
  for (std::size_t i = 0; i < contenders.size(); ++i) {
    std::printf("  %-22s best of %d: %8.3f s\n", contenders[i].label.c_str(), kRounds, seconds[i]);
  }
  for (std::size_t i = 1; i < contenders.size(); ++i) {
    if (seconds[0] > 0 && seconds[i] > 0) {
      std::printf("  ours/%-17s %8.3f\n", contenders[i].label.c_str(), seconds[0] / seconds[i]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100;
  if (megabytes == 0) {
    std::fprintf(stderr, "usage: %s [megabytes]\n", argv[0]);
    return 2;
  }
  const fs::path work =
      fs::temp_directory_path() / ("hangar-bench-download-" + std::to_string(getpid()));
  fs::create_directories(work / "site/throttled");
  const fs::path source = work / "site/throttled/file.bin";
  const std::uint64_t bytes = megabytes * 1000000;
  int status = 1;
  std::error_code ec;
  // The same file under the unthrottled path as well.
  if (!hangar::bench::WriteRandomFile(source, bytes, 2026) ||
      (fs::create_hard_link(source, work / "site/file.bin", ec), ec)) {
    std::fprintf(stderr, "could not write %s\n", source.c_str());
  } else if (hangar::testing::NginxServer site(work / "site"); !site.Started()) {
    std::fprintf(stderr, "nginx did not start: %s\n", site.ErrorLog().c_str());
  } else {
    std::vector<Contender> contenders = {{"modctl download", ModctlDownload}};
    if (ToolExists("aria2c")) contenders.push_back({"aria2c -x5 -s5", Aria2Download});
    if (ToolExists("curl")) contenders.push_back({"curl", CurlDownload});
    std::printf("file: %llu MB\n", static_cast<unsigned long long>(megabytes));

    const std::vector<double> throttled =
        BestTimes(contenders, site.BaseUrl() + "/throttled/file.bin", source, work);
    Report("(a) 4 MiB/s per connection", contenders, throttled);
    const double ideal = static_cast<double>(bytes) / (kConnections * kThrottledBytesPerSecond);
    std::printf("  ideal for %d connections: %.3f s; ours/ideal %.3f\n", kConnections, ideal,
                throttled[0] / ideal);

    const std::vector<double> unthrottled =
        BestTimes(contenders, site.BaseUrl() + "/file.bin", source, work);
    Report("(b) unthrottled", contenders, unthrottled);
    status = 0;
  }
  fs::remove_all(work, ec);
  return status;
}
