// Listing and uninstalling against large registers: the time per record should stay flat as
// the register grows, so the ratio of 10,000 to 2,500 records should be about 4.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/random_number.h"
#include "formats/xml_document.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"
#include "platform/special_folders.h"
#include "plugins/game_layout.h"
#include "plugins/plugin_register.h"
#include "plugins/uninstall_engine.h"

namespace {

using hangar::XmlDocument;

constexpr char kVersion[] = "0.9.19.0.2";
constexpr int kFilesPerRecord = 3;
constexpr int kRepeats = 3;

// A register in the installer's form: InstallTime values 100000 + i, three files each.
std::string RegisterBytes(int records) {
  XmlDocument document;
  document.Create("zeltList");
  for (int i = 1; i <= records; ++i) {
    const std::string path = "zeltList/@" + std::to_string(i);
    document.AddChild("zeltList", "Package", "");
    document.SetAttribute(path, "InstallTime", std::to_string(100000 + i));
    document.AddChild(path, "Name", "plugin " + std::to_string(i));
    document.AddChild(path, "image", "C:\\game\\res_zelt\\0.9.19.0.2\\plugin.jpg");
    document.AddChild(path, "Version", "1.0");
    document.AddChild(path, "Author", "author");
    document.AddChild(path, "FileList", "");
    for (int j = 1; j <= kFilesPerRecord; ++j) {
      document.AddChild(path + "/FileList", "File", "");
      document.SetAttribute(path + "/FileList/@" + std::to_string(j), "Name",
                            "gui\\p" + std::to_string(i) + "\\f" + std::to_string(j) + ".swf");
    }
  }
  return document.ToBytes().value_or("");
}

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
  double list_ms;
  double uninstall_ms;
};

Timing Measure(const std::string& game, int records) {
  const hangar::GameLayout layout = *hangar::GameLayout::Of(game, kVersion);
  const std::string register_path = layout.RegisterPath();
  const std::string bytes = RegisterBytes(records);
  const auto restore = [&] { hangar::WriteFileReplacing(register_path, bytes); };
  Timing timing{records, 0, 0};
  std::size_t listed = 0;
  timing.list_ms = BestMilliseconds(
      restore, [&] { listed = hangar::ReadRegisterRecords(register_path).size(); });
  const std::string middle = std::to_string(100000 + records / 2);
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

  std::vector<Timing> timings;
  std::printf("%8s %10s %14s %14s %18s\n", "records", "list ms", "list us/rec", "uninstall ms",
              "uninstall us/rec");
  for (int records : {2500, 5000, 10000}) {
    const Timing& t = timings.emplace_back(Measure(game, records));
    std::printf("%8d %10.2f %14.3f %14.2f %18.3f\n", t.records, t.list_ms,
                1000 * t.list_ms / t.records, t.uninstall_ms, 1000 * t.uninstall_ms / t.records);
  }
  std::printf("ratio 10000/2500: list %.2f, uninstall %.2f (about 4 means linear)\n",
              timings.back().list_ms / timings.front().list_ms,
              timings.back().uninstall_ms / timings.front().uninstall_ms);
  hangar::DeleteTree(root);
  return 0;
}
