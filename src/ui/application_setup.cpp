#include "ui/application_setup.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/enter_presses_buttons.h"

// Resources of a static library register only when something refers to them, and the macro must
// stand outside any namespace.
static void RegisterAssets() { Q_INIT_RESOURCE(assets); }

namespace hangar {

namespace {

void LoadChineseQtTexts(QApplication& app) {
  auto* translator = new QTranslator(&app);
  // Beside the program first (a Windows installation carries its own), then Qt's folder.
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  const bool loaded =
      translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QCoreApplication::applicationDirPath() + QStringLiteral("/translations")) ||
      translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (loaded) app.installTranslator(translator);
}

}  // namespace

void SetUpApplication(QApplication& app) {
  RegisterAssets();
  app.setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
  LoadChineseQtTexts(app);
  app.installEventFilter(new EnterPressesButtons(&app));
}

}  // namespace hangar
