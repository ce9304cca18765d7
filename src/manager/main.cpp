// hangar: the plug-in manager.
#include <QApplication>
#include <QIcon>

#include "common/game_directory.h"
#include "common/run_directory.h"
#include "common/settings.h"
#include "manager/main_window.h"
#include "manager/screenshot_tour.h"
#include "platform/system_shell.h"
#include "ui/qt_dialogs.h"

int main(int argc, char** argv) {
  // The browser pages share one GL context with the widgets; it must be chosen before the
  // application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // The pictures are compiled into the static UI library, whose resources register only when
  // the program refers to them.
  Q_INIT_RESOURCE(assets);
  app.setWindowIcon(QIcon(QStringLiteral(":/icon.png")));

  hangar::Settings settings(hangar::SettingsFilePath());
  hangar::QtDialogs dialogs;
  hangar::SystemShell shell;
  hangar::MainWindow window({.settings = settings,
                             .dialogs = dialogs,
                             .shell = shell,
                             .shortcut_folder = hangar::ShortcutWorkingFolder,
                             .run_directory = hangar::RunDirectory()});
  dialogs.SetParent(&window);

  const QString screenshot_folder = qEnvironmentVariable("HANGAR_SCREENSHOT_DIR");
  if (!screenshot_folder.isEmpty()) return hangar::RunScreenshotTour(window, screenshot_folder);
  window.Start();
  return app.exec();
}
