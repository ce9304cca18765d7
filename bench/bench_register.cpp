// Listing and uninstalling against large registers of records as players have them
// (register_content.h: 10,000 records make about 5.9 MB). The time per record should stay flat as
// the register grows (the ratio of 10,000 to 2,500 records about 4), and listing 10,000 records
// should take at most 50 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/random_number.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"
#include "platform/special_folders.h"
#include "plugins/game_layout.h"
#include "plugins/plugin_register.h"
#include "plugins/uninstall_engine.h"
#include "register_content.h"

namespace {

constexpr char kVersion[] = "0.9.19.0.2";
constexpr int kRepeats = 3;
constexpr double kListAimMs = 50;

// The best of a few runs, in milliseconds; `prepare` runs untimed before each.
double BestMilliseconds(const std::function<void()>& prepare, const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < kRepeats; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  return best;
}

struct Timing {
  int records;
  std::size_t register_bytes;
  double list_ms;
  double uninstall_ms;
};

Timing Measure(const std::string& game, int records) {
  const hangar::GameLayout layout = *hangar::GameLayout::Of(game, kVersion);
  const std::string register_path = layout.RegisterPath();
  const std::string bytes = hangar::bench::BenchRegisterBytes(layout, records);
  const auto restore = [&] { hangar::WriteFileReplacing(register_path, bytes); };
  Timing timing{records, bytes.size(), 0, 0};
  std::size_t listed = 0;
  timing.list_ms = BestMilliseconds(
      restore, [&] { listed = hangar::ReadRegisterRecords(register_path).size(); });
  const std::string middle = hangar::bench::BenchInstallTime(records / 2);
  hangar::UninstallStatus status = hangar::UninstallStatus::kNotFound;
  timing.uninstall_ms =
      BestMilliseconds(restore, [&] { status = hangar::UninstallPlugin(layout, middle).status; });
  if (listed != static_cast<std::size_t>(records) || status != hangar::UninstallStatus::kRemoved) {
    std::fprintf(stderr, "unexpected result at %d records\n", records);
  }
  return timing;
}

}  // namespace

int main() {
  const std::string root =
      hangar::TempFolder() + "bench-register-" + std::to_string(hangar::RandomInRange(1, 1 << 30));
  const std::string game = root + "\\game";
  hangar::CreateFolders(game + "\\res_zelt\\" + kVersion);
  hangar::CreateFolders(game + "\\res_mods\\" + kVersion);

  // The first reads of a process also wait for the memory the system hands out afresh: one
  // untimed round on the largest register first, so that the sizes compare like with like.
  Measure(game, 10000);
  std::vector<Timing> timings;
  std::printf("%8s %8s %10s %14s %14s %18s\n", "records", "MB", "list ms", "list us/rec",
              "uninstall ms", "uninstall us/rec");
  for (int records : {2500, 5000, 10000}) {
    const Timing& t = timings.emplace_back(Measure(game, records));
    std::printf("%8d %8.2f %10.2f %14.3f %14.2f %18.3f\n", t.records, t.register_bytes / 1e6,
                t.list_ms, 1000 * t.list_ms / t.records, t.uninstall_ms,
                1000 * t.uninstall_ms / t.records);
  }
  std::printf("ratio 10000/2500: list %.2f, uninstall %.2f (about 4 means linear)\n",
              timings.back().list_ms / timings.front().list_ms,
              timings.back().uninstall_ms / timings.front().uninstall_ms);
  std::printf("list of 10000 records: %.1f ms (aim at most %.0f ms)\n", timings.back().list_ms,
              kListAimMs);
  hangar::DeleteTree(root);
  return 0;
}
