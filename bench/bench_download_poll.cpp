// The CPU time that the download window's 1 ms progress poll costs the manager's UI thread while
// a download of about 20 s runs: a 100 MB file from nginx at the demo download host's speed of
// 1 MiB/s per connection, five connections, in the real window on the offscreen platform.
// Usage: bench_download_poll [megabytes]   (default 100)
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "config/settings.h"
#include "downloader/download_window.h"
#include "downloader/downloader_state.h"
#include "platform/code_page.h"
#include "support/nginx_server.h"
#include "support/recording_association.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void Click(QWidget& window, const char* name) {
  auto* button = window.findChild<QAbstractButton*>(QString::fromUtf8(name));
  if (button == nullptr) qFatal("no control %s", name);
  button->click();
}

}  // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100;
  if (megabytes <= 0) {
    std::fprintf(stderr, "usage: %s [megabytes]\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);

  const hangar::testing::TempFolder root;
  root.WriteFile("dl/big.bin", std::string(static_cast<std::size_t>(megabytes) * 1000000, 'x'));
  const hangar::testing::NginxServer site(root.native());
  if (!site.Started()) {
    std::fprintf(stderr, "nginx did not start: %s\n", site.ErrorLog().c_str());
    return 1;
  }
  const hangar::testing::TempFolder run_directory;
  const hangar::Settings settings(run_directory.ansi() + "\\" + hangar::Ansi("配置.ini"));
  hangar::testing::ScriptedDialogs dialogs;
  hangar::testing::RecordingShell shell;
  hangar::testing::RecordingAssociation association;
  hangar::DownloaderState state;
  state.mode = hangar::DownloadMode::CompanionBox;
  state.companion_download_address = site.BaseUrl() + "/dl/big.bin";

  // The window deletes itself when closed, and the end of the event loop closes every window.
  const QPointer<hangar::DownloadWindow> window = hangar::DownloadWindow::Open(
      {state, settings, dialogs, shell, association, run_directory.ansi()}, nullptr);
  // Completion then only opens the folder, through the recording shell.
  Click(*window, "单选框_下载完成打开文件夹");
  const auto wall_start = std::chrono::steady_clock::now();
  const double cpu_start = ThreadCpuSeconds();
  Click(*window, "按钮_下载");

  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!shell.opened.empty()) app.quit();
  });
  watch.start(100);
  app.exec();

  const double cpu = ThreadCpuSeconds() - cpu_start;
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_start;
  std::printf("download of %ld MB: %.1f s; UI thread CPU %.3f s = %.2f %% of one core\n", megabytes,
              wall.count(), cpu, 100 * cpu / wall.count());
  if (window) window->close();
  return 0;
}
