#include <QApplication>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "common/game_directory.h"
#include "common/settings.h"
#include "installer/installer_window.h"
#include "platform/command_line.h"
#include "platform/special_folders.h"
#include "platform/system_shell.h"
#include "ui/application_setup.h"
#include "ui/qt_dialogs.h"
#include "ui/wait_with_events.h"

int main(int argc, char** argv) {
  // Taken before Qt removes the options it knows from argv: the package path is whatever the
  // user gave.
  std::vector<std::string> arguments = hangar::PackageArguments(argc, argv);
  QApplication app(argc, argv);
  hangar::SetUpApplication(app);
  // The program ends with its main window only: the splash and the message boxes shown before
  // the window are no last window whose closing should end it.
  app.setQuitOnLastWindowClosed(false);

  hangar::QtDialogs dialogs;
  hangar::SystemShell shell;
  hangar::InstallerWindow window(dialogs, shell,
                                 {.settings_path = hangar::SettingsFilePath(),
                                  .temp_root = hangar::TempFolder(),
                                  .arguments = std::move(arguments),
                                  .register_wait = hangar::RegisterWaitOnUiThread(),
                                  .shortcut_folder = hangar::ShortcutWorkingFolder});
  dialogs.SetParent(&window);
  QObject::connect(&window, &hangar::InstallerWindow::Closed, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  QTimer::singleShot(0, &window, &hangar::InstallerWindow::Start);
  return app.exec();
}
