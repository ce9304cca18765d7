// The installed plug-ins page (管理) of a register of 10,000 records (register_content.h: about
// 5.9 MB), in the real page on the offscreen platform: the time to read the register's list
// alone; the time from the start of a build to page 1 shown, the register read and the pictures
// of its five slots loaded; and the time to the end of the build, when every record's files have
// been checked against their hashes. Each record has its picture, its six files and its hashes,
// as the installer leaves them. Aim: page 1 within 50 ms.
// Usage: bench_installed_page [records]   (default 10000)
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/setting_keys.h"
#include "config/settings.h"
#include "manager/installed/installed_page.h"
#include "platform/code_page.h"
#include "platform/file_hash.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "plugins/file_hashes.h"
#include "plugins/game_layout.h"
#include "plugins/plugin_register.h"
#include "register_content.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr char kVersion[] = "0.9.19.0.2";
constexpr int kRounds = 5;
constexpr double kPageAimMs = 50;
constexpr std::size_t kFileBytes = 4096;

// A preview picture as packages carry it: a 300×300 JPEG.
std::string PictureBytes() {
  QImage image(300, 300, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 300, 300);
  gradient.setColorAt(0, QColor(40, 90, 160));
  gradient.setColorAt(1, QColor(220, 180, 60));
  painter.fillRect(image.rect(), gradient);
  painter.drawEllipse(60, 60, 180, 180);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 85);
  return bytes.toStdString();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The register, and for each record its picture, its files and its hashes. The pictures and the
// files are second names of one picture and one file, which makes them quick to lay out.
bool MakeGame(const hangar::GameLayout& layout, int records) {
  const fs::path zelt = hangar::NativePath(layout.ZeltFolder());
  const fs::path mods = hangar::NativePath(layout.ModsFolder());
  fs::create_directories(zelt);
  fs::create_directories(mods);
  WriteBytes(hangar::NativePath(layout.RegisterPath()),
             hangar::bench::BenchRegisterBytes(layout, records));
  const fs::path picture = zelt / "picture";
  const fs::path file = mods / "file";
  WriteBytes(picture, PictureBytes());
  WriteBytes(file, std::string(kFileBytes, 'x'));
  const std::string sha256 = hangar::FileSha256(hangar::AnsiPath(file)).value_or("");
  std::error_code ec;
  for (int i = 1; i <= records; ++i) {
    const hangar::PluginRecord record = hangar::bench::BenchRecord(layout, i);
    fs::create_hard_link(picture, hangar::NativePath(record.image), ec);
    std::vector<hangar::FileHash> hashes;
    for (const std::string& name : record.files) {
      const fs::path target = hangar::NativePath(*layout.ModsFile(name));
      fs::create_directories(target.parent_path(), ec);
      fs::create_hard_link(file, target, ec);
      hashes.push_back({name, sha256});
    }
    WriteBytes(hangar::NativePath(*layout.HashesPath(record.install_time)),
               hangar::HashesText(hashes));
    if (ec) return false;
  }
  return true;
}

// Runs the event loop until `signal` of `page` comes.
template <typename Signal>
void WaitFor(hangar::InstalledPage& page, Signal signal) {
  QEventLoop loop;
  QObject::connect(&page, signal, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 10000;
  if (records <= 0) {
    std::fprintf(stderr, "usage: %s [records]\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);

  const hangar::testing::TempFolder root;
  const hangar::GameLayout layout = *hangar::GameLayout::Of(root.ansi() + "\\game", kVersion);
  if (!MakeGame(layout, records)) {
    std::fprintf(stderr, "could not lay out the game folder under %s\n", root.native().c_str());
    return 1;
  }
  hangar::Settings settings(root.ansi() + "\\" + hangar::Ansi("配置.ini"));
  settings.WriteSetting(hangar::keys::kSectionSettings, hangar::keys::kGamePath,
                        layout.directory());
  settings.WriteSetting(hangar::keys::kSectionSettings, hangar::keys::kGameVersion, kVersion);
  hangar::testing::ScriptedDialogs dialogs;
  hangar::InstalledPage page(settings, dialogs);
  page.show();

  // The first build of a process also waits for the memory and the files it touches first.
  double first_page = 0;
  double best_page = 1e300;
  double best_checked = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    page.BuildInstalledList();
    WaitFor(page, &hangar::InstalledPage::ListShown);
    const double page_ms = timer.nsecsElapsed() / 1e6;
    if (round == 0) first_page = page_ms;
    best_page = std::min(best_page, page_ms);
    if (page.RunningBuilds() > 0) WaitFor(page, &hangar::InstalledPage::BuildEnded);
    best_checked = std::min(best_checked, timer.nsecsElapsed() / 1e6);
  }
  if (page.Model().PageCount() != (records + 4) / 5 || page.Model().Shown().size() != 5) {
    std::fprintf(stderr, "the page did not show the list: %s\n", page.Model().PageLabel().c_str());
    return 1;
  }
  // The register alone, for the part of the page's time that the pictures and the page take.
  double best_list = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    const std::size_t listed = hangar::ReadRegisterRecords(layout.RegisterPath()).size();
    best_list = std::min(best_list, timer.nsecsElapsed() / 1e6);
    if (listed != static_cast<std::size_t>(records)) return 1;
  }
  std::printf("list of %d records: %.1f ms, best of %d (aim at most %.0f ms)\n", records, best_list,
              kRounds, kPageAimMs);
  std::printf(
      "installed page of %d records: page 1 with its pictures shown in %.1f ms, best of %d (aim "
      "at most %.0f ms; the first build %.0f ms); every file checked after %.0f ms\n",
      records, best_page, kRounds, kPageAimMs, first_page, best_checked);
  return 0;
}
