// hangar: the plug-in manager.
#include <QApplication>

#include "config/file_places.h"
#include "config/program_info.h"
#include "config/settings.h"
#include "downloader/downloader_state.h"
#include "manager/main_window.h"
#include "manager/screenshot_tour.h"
#include "manager/skin_engine.h"
#include "platform/command_line.h"
#include "platform/run_directory.h"
#include "platform/system_file_association.h"
#include "platform/system_import_resolver.h"
#include "platform/system_memory_status.h"
#include "platform/system_processes.h"
#include "platform/system_shell.h"
#include "platform/terminal.h"
#include "plugins/game_directory.h"
#include "ui/application_setup.h"
#include "ui/exit_when_shown.h"
#include "ui/qt_dialogs.h"

namespace {

constexpr char kUsage[] =
    "用法：hangar [--help | --version]\n"
    "  坦克世界插件管家：插件目录和下载、已安装插件的管理和卸载、启动游戏。\n"
    "  --help     显示本说明和所用的配置文件\n"
    "  --version  显示 hangar 的版本\n";

}  // namespace

int main(int argc, char** argv) {
  const hangar::FilePlaces places = hangar::ProgramFilePlaces();
  if (const auto info =
          hangar::ProgramInfoText("hangar", kUsage, hangar::ProgramArguments(argc, argv), places)) {
    return hangar::WriteTerminalText(hangar::StandardStream::kOutput, *info) ? 0 : 1;
  }
  // The browser pages share one GL context with the widgets; it must be chosen before the
  // application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  hangar::SetUpApplication(app);

  hangar::Settings settings(places.settings_file);
  hangar::QtDialogs dialogs;
  hangar::SystemShell shell;
  hangar::SystemMemoryStatus memory;
  hangar::SystemProcesses processes;
  hangar::SystemFileAssociation association;
  // Mapped before any window exists and never released: the skin kit draws until the end.
  hangar::SystemImportResolver imports;
  hangar::SkinEngine skin(settings, hangar::RunDirectory(), imports);
  skin.MapSkinLibrary();
  int result = 0;
  {
    // Made before the window and dropped after it: a download may outlive every window that
    // showed it, and dropping the component stops it before the process ends.
    hangar::DownloaderState downloader;
    hangar::MainWindow window({.settings = settings,
                               .dialogs = dialogs,
                               .shell = shell,
                               .shortcut_folder = hangar::ShortcutWorkingFolder,
                               .run_directory = hangar::RunDirectory(),
                               .work_folder = places.work_folder,
                               .downloader = downloader,
                               .memory = memory,
                               .processes = processes,
                               .association = association,
                               .attach_skin = [&] { skin.AttachSkin(app); }});
    dialogs.SetParent(&window);
    const QString screenshot_folder = qEnvironmentVariable("HANGAR_SCREENSHOT_DIR");
    if (!screenshot_folder.isEmpty()) {
      result = hangar::RunScreenshotTour(window, screenshot_folder);
    } else {
      hangar::ExitWhenShown::WatchIfAsked(window, [&window] { return window.isVisible(); });
      window.Start();
      result = app.exec();
    }
  }
  return result;
}
