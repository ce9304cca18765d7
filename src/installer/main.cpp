#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/file_places.h"
#include "config/program_info.h"
#include "installer/installer_window.h"
#include "platform/command_line.h"
#include "platform/special_folders.h"
#include "platform/system_shell.h"
#include "platform/terminal.h"
#include "plugins/game_directory.h"
#include "ui/application_setup.h"
#include "ui/exit_when_shown.h"
#include "ui/qt_dialogs.h"
#include "ui/wait_with_events.h"

namespace {

constexpr char kUsage[] =
    "用法：modsetup 插件包\n"
    "  显示插件包（.zelt、.wbp）的名称、作者、简介和图片，按“安装插件”把它安装到游戏目录。\n"
    "  --help     显示本说明和所用的配置文件\n"
    "  --version  显示 modsetup 的版本\n";

}  // namespace

int main(int argc, char** argv) {
  // Taken before Qt removes the options it knows from argv: the package path is whatever the
  // user gave.
  std::vector<std::string> arguments = hangar::PackageArguments(argc, argv);
  const hangar::FilePlaces places = hangar::ProgramFilePlaces();
  if (const auto info = hangar::ProgramInfoText("modsetup", kUsage, arguments, places)) {
    return hangar::WriteTerminalText(hangar::StandardStream::kOutput, *info) ? 0 : 1;
  }
  QApplication app(argc, argv);
  hangar::SetUpApplication(app);
  // The program ends with its main window only: the splash and the message boxes shown before
  // the window are no last window whose closing should end it.
  app.setQuitOnLastWindowClosed(false);

  if (const std::optional<std::string> unwritable = hangar::UnwritableArgument()) {
    // The ANSI message boxes could not show the path: it goes to Qt as it is.
    QMessageBox::warning(nullptr, QStringLiteral("信息："),
                         QString::fromStdString(hangar::UnwritableArgumentText(*unwritable)));
    return 1;
  }
  hangar::QtDialogs dialogs;
  hangar::SystemShell shell;
  hangar::InstallerWindow window(dialogs, shell,
                                 {.settings_path = places.settings_file,
                                  .temp_root = hangar::TempFolder(),
                                  .arguments = std::move(arguments),
                                  .register_wait = hangar::RegisterWaitOnUiThread(),
                                  .shortcut_folder = hangar::ShortcutWorkingFolder});
  dialogs.SetParent(&window);
  QObject::connect(&window, &hangar::InstallerWindow::Closed, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  const auto* name = window.findChild<QLabel*>(QStringLiteral("标签_增强包名字"));
  hangar::ExitWhenShown::WatchIfAsked(
      window, [&window, name] { return window.isVisible() && !name->text().isEmpty(); });
  QTimer::singleShot(0, &window, &hangar::InstallerWindow::Start);
  return app.exec();
}
