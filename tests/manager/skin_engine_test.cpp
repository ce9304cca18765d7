// The look that hangar's start-up gives its windows: a skin kit from the settings when one takes
// the skin, else our own style sheet. A test program of its own, as the look stays on the
// application once given.
#include "manager/skin_engine.h"

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "common/path_text.h"
#include "config/setting_keys.h"
#include "config/settings.h"
#include "pe/windows_calls.h"
#include "platform/code_page.h"
#include "platform/system_import_resolver.h"
#include "support/temp_folder.h"
#include "support/test_image.h"

namespace hangar {
namespace {

using NumberFunction = int(HANGAR_WINAPI*)();

// 28 characters; the array also holds the terminating null, so its sizeof is 29.
constexpr char kSkin[] = ".SHE a skin of the kit's own";

// A fresh folder for each data row, with the skin file already in it. Kit libraries are there only
// once a test copies them in.
struct Env {
  Env() { folder.WriteFile("skin.she", kSkin); }
  void NameKit(const std::string& library, const std::string& skin) {
    settings.WriteSetting(keys::kSectionMain, keys::kSkinLibrary, library);
    settings.WriteSetting(keys::kSectionMain, keys::kSkin, skin);
  }
  std::string InFolder(const char* name) const { return JoinPath(folder.ansi(), name); }

  // Must stay before settings, whose initializer builds its path from this folder; members are
  // initialized in the order they are declared.
  testing::TempFolder folder;
  Settings settings{JoinPath(folder.ansi(), Ansi("配置.ini"))};
  SystemImportResolver imports;
};

// Calls an export of the mapped kit as a function that takes nothing and returns an int. The
// pointer is called without a check, so the kit must be mapped and must export the name.
int KitNumber(const SkinEngine& skin, const char* name) {
  return reinterpret_cast<NumberFunction>(skin.Loader().FindExport(name))();
}

}  // namespace

// QtTest runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for the slot it is named after.
class SkinEngineTest : public QObject {
  Q_OBJECT

 private slots:
  // Each case would give our look, which stays: they come first, while the sheet is empty.
  void AKitThatTakesTheSkinDrawsInsteadOfOurLook_data() {
    QTest::addColumn<bool>("relative");
    QTest::newRow("full paths") << false;
    QTest::newRow("names beside the programs") << true;
  }
  void AKitThatTakesTheSkinDrawsInsteadOfOurLook() {
    QFETCH(bool, relative);
    Env env;
    std::filesystem::copy_file(testing::TestImagePath("skin_kit.dll"),
                               env.folder.native() / "skin_kit.dll");
    // Bare names can only be found through the folder that SkinEngine is given below.
    if (relative) {
      env.NameKit("skin_kit.dll", "skin.she");
    } else {
      env.NameKit(env.InFolder("skin_kit.dll"), env.InFolder("skin.she"));
    }
    SkinEngine skin(env.settings, env.folder.ansi(), env.imports);
    skin.MapSkinLibrary();
    // Stops here when the kit was not mapped, before KitNumber() would call into it.
    QVERIFY(skin.Loader().BaseAddress() != 0);
    skin.AttachSkin(*qApp);
    // The kit must have been given the whole skin file: 28 bytes, the array without its null.
    QCOMPARE(KitNumber(skin, "GivenSize"), static_cast<int>(sizeof kSkin - 1));
    QCOMPARE(KitNumber(skin, "GivenRest"), 0);
    QVERIFY(qApp->styleSheet().isEmpty());
  }

  void WithoutAWorkingKitOurLookIsGiven_data() {
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("skin_file");
    QTest::newRow("none named") << QString() << QString();
    QTest::newRow("library missing") << "missing.dll"
                                     << "skin.she";
    QTest::newRow("library without the call") << "plain.dll"
                                              << "skin.she";
    QTest::newRow("not a library") << "skin.she"
                                   << "skin.she";
    QTest::newRow("skin missing") << "skin_kit.dll"
                                  << "missing.she";
  }
  void WithoutAWorkingKitOurLookIsGiven() {
    QFETCH(QString, library);
    QFETCH(QString, skin_file);
    Env env;
    // Both libraries are present in every row, so only the names in the settings decide what goes
    // wrong.
    for (const char* image : {"skin_kit.dll", "plain.dll"}) {
      std::filesystem::copy_file(testing::TestImagePath(image), env.folder.native() / image);
    }
    env.NameKit(library.toStdString(), skin_file.toStdString());
    // The style sheet belongs to the application and outlives a row; left in place, it would let
    // the next row pass without any look being given.
    qApp->setStyleSheet(QString());
    SkinEngine engine(env.settings, env.folder.ansi(), env.imports);
    engine.MapSkinLibrary();
    engine.AttachSkin(*qApp);
    QVERIFY(!qApp->styleSheet().isEmpty());
    // A kit that got no skin was never called.
    if (library == "skin_kit.dll") QCOMPARE(KitNumber(engine, "GivenSize"), -1);
  }
};

}  // namespace hangar

// Supplies main() and the application object that qApp refers to.
QTEST_MAIN(hangar::SkinEngineTest)
#include "skin_engine_test.moc"
