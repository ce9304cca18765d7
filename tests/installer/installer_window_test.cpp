// The installer's window on the offscreen platform, with the dialogs and the shell faked and a
// temporary folder as settings location, game folder and temporary-files folder.
#include "installer/installer_window.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "config/setting_keys.h"
#include "config/settings.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/owned_name.h"
#include "platform/process.h"
#include "platform/replacing_write.h"
#include "plugins/install_engine.h"
#include "plugins/plugin_register.h"
#include "support/package_builder.h"
#include "support/recording_shell.h"
#include "support/screenshot.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/window_find.h"
#include "ui/application_setup.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_text.h"
#include "ui/splash_window.h"
#include "ui/wait_with_events.h"

namespace hangar {
namespace {

using testing::WhenModalUp;

namespace fs = std::filesystem;
using testing::DialogStep;

using testing::RecordingShell;

// The 240 by 160 size is part of what the tests rely on: the preview's size is checked after
// scaling, so another shape here changes that expected size too.
QByteArray SampleJpeg() {
  QImage image(240, 160, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 240, 160);
  gradient.setColorAt(0, QColor(40, 70, 40));
  gradient.setColorAt(1, QColor(170, 160, 110));
  painter.fillRect(image.rect(), gradient);
  painter.setBrush(QColor(230, 200, 60));
  painter.drawEllipse(QPoint(120, 80), 40, 40);
  // The painter has to finish with the image before the image is saved below.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return bytes;
}

// The tests repeat the name, version, author, address and file names as literals, so a change here
// must be made there too. The summary is compared by calling this function again. The paths use
// "\" both in the list and in the archive entries.
testing::PackageSpec SamplePackage() {
  return {.name = Ansi("虎式坦克涂装"),
          .version = "1.2",
          .author = Ansi("车长小王"),
          .url = "http://mods.example.cn/tiger",
          .summary =
              Ansi("为虎式坦克换上冬季迷彩涂装，并附带新的履带贴图。安装后进入车库即可看到效果。"),
          .file_list = {"vehicles\\tiger.dds", "vehicles\\track.dds"},
          .files = {{"vehicles\\tiger.dds", "tiger"}, {"vehicles\\track.dds", "track"}},
          .picture = SampleJpeg().toStdString()};
}

// One run of the installer inside a temporary folder: "配置.ini", the game folder "game" (with
// its launcher and its res_mods version folder) and "tmp", where unpack folders go.
class Session {
 public:
  // The settings file gets no game folder here. A test that needs one calls StoreGameFolder, and
  // the discovery test depends on starting without it.
  Session() {
    root_.WriteFile("game/wotlauncher.exe", "");
    fs::create_directories(root_.native() / "game/res_mods/0.9.19.0.2");
    fs::create_directories(root_.native() / "tmp");
  }

  // Path gives the form the program takes, in ANSI with "\" separators, while native() gives the
  // host's own path for std::filesystem. NativePath turns the first form into the second where a
  // test has to look at the disk.
  std::string Path(std::string_view relative) const { return JoinPath(root_.ansi(), relative); }
  const fs::path& native() const { return root_.native(); }
  // Builds a new object on the same path at each call. Tests use it to prepare the file before the
  // window is opened and to look at what was stored afterwards.
  Settings StoredSettings() const { return Settings(Path(Ansi("配置.ini"))); }
  void StoreGameFolder(std::string_view relative) {
    StoredSettings().WriteSetting(keys::kSectionSettings, keys::kGamePath, Path(relative));
  }
  // The package lies beside "tmp" and not in it, so it never counts among the unpack folders.
  std::string WritePackage(const testing::PackageSpec& spec) const {
    testing::BuildPackage(root_.native() / "package.wbp", spec);
    return Path("package.wbp");
  }

  // Only builds the window; the caller runs Start. That lets a test look at the untouched window
  // or queue its expected dialogs first. The dialogs are handed over here, so AskThrough has an
  // effect only when called before Open. An empty `shortcut` stands for no game folder found that
  // way.
  InstallerWindow& Open(std::vector<std::string> arguments, std::string shortcut = {}) {
    window_ = std::make_unique<InstallerWindow>(
        *asked_, shell,
        InstallerSetup{.settings_path = Path(Ansi("配置.ini")),
                       .temp_root = Path("tmp") + "\\",
                       .arguments = std::move(arguments),
                       .register_wait = RegisterWaitOnUiThread(),
                       .shortcut_folder = [shortcut] { return shortcut; }});
    // The spy must be connected before Start, because the window can close while Start is still
    // running: with no package argument ClosedCount is already 1 when Start returns.
    closed_ = std::make_unique<QSignalSpy>(window_.get(), &InstallerWindow::Closed);
    return *window_;
  }

  void WriteFile(const fs::path& relative, const std::string& bytes) const {
    root_.WriteFile(relative, bytes);
  }
  InstallerWindow& window() { return *window_; }
  // The window asks through `real` instead of the script.
  void AskThrough(Dialogs& real) { asked_ = &real; }
  // Gives null when no label has that object name. The names are UTF-8 literals, and apart from
  // the layout test the callers use the result unchecked, so a renamed control has to be renamed
  // here as well.
  QLabel* Label(const char* name) { return window_->findChild<QLabel*>(QString::fromUtf8(name)); }
  QPushButton* InstallButton() {
    return window_->findChild<QPushButton*>(QStringLiteral("按钮_安装插件"));
  }
  // A splash that has been deleted and one that is only hidden both count as not shown.
  bool SplashShown() const {
    const auto* splash = window_->findChild<SplashWindow*>();
    return splash != nullptr && splash->isVisible();
  }
  int ClosedCount() const { return static_cast<int>(closed_->count()); }
  // Lists whatever lies in "tmp", files as well as folders, so an empty result means that nothing
  // at all was left behind. The default-constructed iterator is the end of the range.
  std::vector<fs::path> UnpackFolders() const {
    return {fs::directory_iterator(root_.native() / "tmp"), fs::directory_iterator()};
  }
  // True when the script was followed to its end and nothing else was asked.
  bool ScriptFollowed() const {
    // The mismatches are printed because the QVERIFY around this call would report only that it
    // was false.
    for (const std::string& mismatch : dialogs.Mismatches()) qWarning("%s", mismatch.c_str());
    return dialogs.Mismatches().empty() && dialogs.Done();
  }

  testing::ScriptedDialogs dialogs;
  RecordingShell shell;

 private:
  // Members are destroyed in reverse order: first the spy, then the window, then the folder, and
  // last the shell and the scripted dialogs. The window therefore never outlives the folder it
  // works in or the fakes it refers to. Keep this order when adding members.
  testing::TempFolder root_;
  Dialogs* asked_ = &dialogs;
  std::unique_ptr<InstallerWindow> window_;
  std::unique_ptr<QSignalSpy> closed_;
};

// The sample package with the names of its layout in other letter cases, as Windows allows.
testing::PackageSpec SamplePackageInOtherLetterCases() {
  // Only the names of the layout differ from the sample. The contents stay the same, so the same
  // expectations hold for both packages.
  testing::PackageSpec spec = SamplePackage();
  spec.info_file = "WbpInfo";
  spec.picture_file = "WBPIMG.JPG";
  spec.files_folder = "FILES";
  return spec;
}

// Starts with the package; true once the reader has filled the window, and only then may the
// button be used.
bool StartReady(Session& session, const testing::PackageSpec& package = SamplePackage(),
                std::string_view game_folder = "game") {
  // The game folder is stored before the window is opened, so that start-up does not stop at the
  // question about a missing one.
  session.StoreGameFolder(game_folder);
  session.Open({session.WritePackage(package)}).Start();
  // A button already enabled when Start returns counts as a failure, since the package has not
  // been read to its end by then.
  if (session.InstallButton()->isEnabled()) return false;
  // Waiting this way keeps the event loop running, which the reader's posted work needs to reach
  // the window. It gives up after Qt's default of five seconds and returns false.
  return QTest::qWaitFor([&] { return session.InstallButton()->isEnabled(); });
}

// The caption must match exactly, so a button whose text holds an "&" for a shortcut key is not
// found under its plain caption. The result is null when there is no match.
QAbstractButton* ButtonCaptioned(const QWidget& box, const QString& caption) {
  for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

// The box where it stands over the window, as the user sees the two. The offscreen platform
// draws no window frames, so the box gets a line round it.
QImage BoxOverWindow(QWidget& window, QWidget& box) {
  // Both rectangles are in screen coordinates, and subtracting the corner of `both` turns them
  // into picture coordinates. With the window at (100, 100), 760 by 413, and a box at (300, 200)
  // inside it, `both` starts at (99, 99) and measures 762 by 415. The window is then painted at
  // (1, 1) and the box at (201, 101). The extra pixel on each side leaves room for the line round
  // the box.
  const QRect window_place(window.mapToGlobal(QPoint(0, 0)), window.size());
  const QRect box_place(box.mapToGlobal(QPoint(0, 0)), box.size());
  const QRect both = window_place.united(box_place).adjusted(-1, -1, 1, 1);
  QImage picture(both.size(), QImage::Format_RGB32);
  picture.fill(window.palette().color(QPalette::Window).darker(130));
  QPainter painter(&picture);
  painter.drawPixmap(window_place.topLeft() - both.topLeft(), window.grab());
  painter.setPen(window.palette().color(QPalette::Shadow));
  // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so only the top
  // left corner is moved out. For a box 300 wide at x 201, covering 201 to 500, the line falls on
  // 200 and 501 and hides nothing of the box.
  painter.drawRect(box_place.adjusted(-1, -1, 0, 0).translated(-both.topLeft()));
  painter.drawPixmap(box_place.topLeft() - both.topLeft(), box.grab());
  return picture;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in "_data"
// fills the table for the slot of the same name, which then runs once for each row. Because
// Q_OBJECT stands in a source file, the moc output has to be included at the end of that file.
class InstallerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ControlsCarryTheFormsNamesAndPlaces();
  void NoArgumentEndsWithoutCreatingAFolder();
  void Discovery_data();
  void Discovery();
  void ShowsThePackageAndCleansUpOnClose_data();
  void ShowsThePackageAndCleansUpOnClose();
  void ClosingWhileReadingStopsTheReaderFirst();
  void InstallRecordsThePluginAndCloses_data();
  void InstallRecordsThePluginAndCloses();
  void PictureThatCannotBeKeptIsReportedAndTheWindowCloses();
  void InstallFailureIsReportedAndTheWindowStays();
  void UnpackFailureIsReportedAndNothingCanBeInstalled_data();
  void UnpackFailureIsReportedAndNothingCanBeInstalled();
  void WebAddressOpensOnlyWebAddresses_data();
  void WebAddressOpensOnlyWebAddresses();
  void LongSummaryScrolls();
  void EnterInstallsOnceTheButtonIsEnabled();
  void OverwriteIsAskedInARealBox_data();
  void OverwriteIsAskedInARealBox();
};

// The window is opened but not started, so these are the captions and places before any package
// fills them, with the install button still off.
void InstallerWindowTest::ControlsCarryTheFormsNamesAndPlaces() {
  Session session;
  InstallerWindow& window = session.Open({});
  QCOMPARE(window.size(), QSize(760, 413));
  QVERIFY(testing::ShowsNoTitle(window));
  const struct {
    const char* name;
    const char* caption;
    QRect place;
  } controls[] = {
      {"图片框_预览", "", {24, 15, 300, 300}},     {"标签1", "名称：", {344, 16, 48, 16}},
      {"标签_增强包名字", "", {400, 16, 328, 16}}, {"标签3", "版本：", {344, 48, 48, 16}},
      {"标签_版本", "", {400, 48, 328, 16}},       {"标签2", "作者：", {344, 88, 48, 16}},
      {"标签_作者", "", {400, 88, 328, 16}},       {"标签4", "网址：", {344, 128, 48, 16}},
      {"标签_网址", "", {400, 128, 328, 16}},      {"标签5", "简介：", {344, 160, 56, 16}},
  };
  for (const auto& control : controls) {
    const QLabel* label = session.Label(control.name);
    // The name is passed as the message so that a failure tells which control is missing, and the
    // check comes before the first use of the pointer.
    QVERIFY2(label != nullptr, control.name);
    QCOMPARE(label->text(), QString::fromUtf8(control.caption));
    QCOMPARE(label->geometry(), control.place);
  }
  // The summary lies in a scrolling frame at its place.
  const auto* summary_area = window.findChild<QScrollArea*>(QStringLiteral("滚动框_简介"));
  QVERIFY(summary_area != nullptr);
  QCOMPARE(summary_area->geometry(), QRect(344, 192, 384, 128));
  QCOMPARE(summary_area->widget(), session.Label("标签_简介"));
  QVERIFY(session.Label("标签_简介")->wordWrap());
  QCOMPARE(session.InstallButton()->text(), QStringLiteral("安装插件"));
  QCOMPARE(session.InstallButton()->geometry(), QRect(26, 336, 688, 40));
  QVERIFY(!session.InstallButton()->isEnabled());
}

// The game folder is stored so that the missing package is the only thing left to complain about.
// The checks run straight after Start, without an event loop, so the message and the close both
// have to happen inside it.
void InstallerWindowTest::NoArgumentEndsWithoutCreatingAFolder() {
  Session session;
  session.StoreGameFolder("game");
  session.dialogs.Expect(DialogStep::Message("未指定增强包路径！"));
  session.Open({}).Start();
  QVERIFY(session.ScriptFollowed());
  QCOMPARE(session.ClosedCount(), 1);
  QVERIFY(session.UnpackFolders().empty());
}

void InstallerWindowTest::Discovery_data() {
  // The column "yes" is the answer to whichever question comes: to use the folder of the shortcut,
  // or, without a shortcut, to set the path by hand.
  QTest::addColumn<bool>("shortcut");
  QTest::addColumn<bool>("yes");
  QTest::addColumn<bool>("found");
  QTest::newRow("found: shortcut accepted") << true << true << true;
  QTest::newRow("declined: shortcut refused") << true << false << false;
  QTest::newRow("dismissed: no shortcut, no manual entry") << false << false << false;
}

// With no argument, a found game folder shows in the start-up that follows: it goes on to the
// missing-package message. Declined and dismissed end before it.
void InstallerWindowTest::Discovery() {
  QFETCH(bool, shortcut);
  QFETCH(bool, yes);
  QFETCH(bool, found);
  Session session;
  // No game folder is stored in this test, which is what brings up the question. This real folder
  // with its launcher is what the shortcut leads to.
  const std::string game = session.Path("game");
  if (shortcut) {
    session.dialogs.Expect(
        DialogStep::YesNo("发现游戏目录：" + AnsiToUtf8(game) + "  设置为插件安装路径？", yes));
  } else {
    session.dialogs.Expect(DialogStep::YesNo("未发现游戏路径，是否手动设置？", yes));
  }
  if (found) session.dialogs.Expect(DialogStep::Message("未指定增强包路径！"));
  session.Open({}, shortcut ? game : std::string()).Start();
  QVERIFY(session.ScriptFollowed());
  // An accepted folder must be written to the settings file. After a refusal the setting has to
  // read as empty, so that no half-made choice is kept.
  QCOMPARE(session.StoredSettings().ReadSetting(keys::kSectionSettings, keys::kGamePath),
           found ? game : std::string());
  QCOMPARE(session.ClosedCount(), 1);
  QVERIFY(session.UnpackFolders().empty());
}

void InstallerWindowTest::ShowsThePackageAndCleansUpOnClose_data() {
  QTest::addColumn<bool>("other_letter_cases");
  QTest::newRow("layout as named") << false;
  QTest::newRow("layout names in other letter cases") << true;
}

void InstallerWindowTest::ShowsThePackageAndCleansUpOnClose() {
  QFETCH(bool, other_letter_cases);
  Session session;
  QVERIFY(StartReady(session,
                     other_letter_cases ? SamplePackageInOtherLetterCases() : SamplePackage()));
  QCOMPARE(session.Label("标签_增强包名字")->text(), QStringLiteral("虎式坦克涂装"));
  QCOMPARE(session.Label("标签_版本")->text(), QStringLiteral("1.2"));
  QCOMPARE(session.Label("标签_作者")->text(), QStringLiteral("车长小王"));
  QCOMPARE(session.Label("标签_网址")->text(), QStringLiteral("http://mods.example.cn/tiger"));
  QCOMPARE(session.Label("标签_简介")->text(),
           QString::fromStdString(AnsiToUtf8(SamplePackage().summary)));
  // The 240 by 160 picture is enlarged to fit the 300 by 300 box with its proportions kept: the
  // factor is 300 / 240 = 1.25, and 160 x 1.25 = 200.
  QCOMPARE(session.Label("图片框_预览")->pixmap().size(), QSize(300, 200));
  QTRY_VERIFY(!session.SplashShown());

  // While the window is open there is exactly one unpack folder, and the owner read from its name
  // must be this process.
  const std::vector<fs::path> folders = session.UnpackFolders();
  QCOMPARE(folders.size(), std::size_t{1});
  const std::string name = folders.front().filename().string();
  QVERIFY2(OwnerOf(name, "modsetup-unpack-") == CurrentProcessId(), name.c_str());

  QVERIFY(testing::SaveScreenshot(session.window(), qEnvironmentVariable("MODSETUP_SCREENSHOT")));
  // The folder must be gone as soon as close returns; no events are run before the checks.
  session.window().close();
  QCOMPARE(session.ClosedCount(), 1);
  QVERIFY(session.UnpackFolders().empty());
  QVERIFY(session.ScriptFollowed());
}

// The reader may still be reading or posting when the window closes: the close waits for it,
// deletes the folder after it, and what it posted is not shown any more.
void InstallerWindowTest::ClosingWhileReadingStopsTheReaderFirst() {
  Session session;
  session.StoreGameFolder("game");
  session.Open({session.WritePackage(SamplePackage())}).Start();
  // What the window showed from the archive before unpacking goes, so that the reader's name
  // would show.
  session.Label("标签_增强包名字")->clear();
  // No events are run by the test between Start and this close, so work the reader has posted
  // since may still be queued.
  session.window().close();
  QVERIFY(session.UnpackFolders().empty());
  // Runs the event loop for a while, so that anything still queued for the window would be
  // delivered and show up in the label or the button.
  QTest::qWait(100);
  QCOMPARE(session.Label("标签_增强包名字")->text(), QString());
  QVERIFY(!session.InstallButton()->isEnabled());
}

void InstallerWindowTest::InstallRecordsThePluginAndCloses_data() {
  // The columns hold QByteArray and not QString because the bytes must reach the package
  // unchanged, and a QString cannot carry bytes that form no character.
  QTest::addColumn<QByteArray>("name");                 // ANSI
  QTest::addColumn<QByteArray>("stored_game_version");  // ANSI; empty: none stored
  QTest::newRow("sample") << QByteArray::fromStdString(SamplePackage().name) << QByteArray();
  // 0xFF starts no character: the label shows a replacement character, the register the bytes.
  QTest::newRow("name with bytes that are no character")
      << QByteArray::fromStdString(Ansi("虎式") + "\xFF\xFF") << QByteArray();
  // A hand-edited version that leads out of res_mods is not used.
  QTest::newRow("stored version \"..\"")
      << QByteArray::fromStdString(SamplePackage().name) << QByteArray("..");
}

void InstallerWindowTest::InstallRecordsThePluginAndCloses() {
  QFETCH(QByteArray, name);
  QFETCH(QByteArray, stored_game_version);
  testing::PackageSpec package = SamplePackage();
  package.name = name.toStdString();
  Session session;
  // Must be stored before StartReady opens the window. With ".." taken as the version,
  // "res_mods\..\vehicles\tiger.dds" would mean "game\vehicles\tiger.dds"; the checks below want
  // the file in the version folder instead.
  if (!stored_game_version.isEmpty()) {
    session.StoredSettings().WriteSetting(keys::kSectionSettings, keys::kGameVersion,
                                          stored_game_version.toStdString());
  }
  QVERIFY(StartReady(session, package));
  session.dialogs.Expect(DialogStep::Message("安装完成"));
  // The click runs the whole installation, scripted message included, before it returns, so
  // everything can be checked at once.
  QTest::mouseClick(session.InstallButton(), Qt::LeftButton);
  QVERIFY(session.ScriptFollowed());
  QCOMPARE(session.ClosedCount(), 1);
  QVERIFY(session.UnpackFolders().empty());

  const fs::path game = session.native() / "game";
  QVERIFY(fs::is_regular_file(game / "res_mods/0.9.19.0.2/vehicles/tiger.dds"));
  QVERIFY(fs::is_regular_file(game / "res_mods/0.9.19.0.2/vehicles/track.dds"));
  QVERIFY(fs::is_regular_file(
      NativePath(session.Path("game\\res_zelt\\0.9.19.0.2\\" + package.name + ".jpg"))));
  const std::string record =
      ReadWholeFile(session.Path("game\\res_zelt\\0.9.19.0.2.xml")).value_or("");
  for (const std::string& expected :
       {"<Name>" + package.name + "</Name>", std::string("<Version>1.2</Version>"),
        Ansi("<Author>车长小王</Author>"), std::string("vehicles\\track.dds")}) {
    // FindText counts positions from 1 and gives 0 when the text is not found. The search runs on
    // the raw ANSI bytes, so a name with broken characters must be in the record byte for byte.
    QVERIFY2(FindText(record, expected) != 0, AnsiToUtf8(expected).c_str());
  }
}

// The files and the record are in place, so the installation is complete without its picture:
// the player is told, and the window closes as after any completed installation.
void InstallerWindowTest::PictureThatCannotBeKeptIsReportedAndTheWindowCloses() {
  Session session;
  const std::string picture =
      session.Path("game\\res_zelt\\0.9.19.0.2\\" + SamplePackage().name + ".jpg");
  // A folder standing under the very name the picture should get makes saving it fail, while the
  // plug-in's files and the register can still be written.
  fs::create_directories(NativePath(picture));
  QVERIFY(StartReady(session));
  session.dialogs.Expect(
      DialogStep::Message("安装完成\n无法保存插件图片，插件将不显示图片：" + AnsiToUtf8(picture)));
  QTest::mouseClick(session.InstallButton(), Qt::LeftButton);
  QVERIFY(session.ScriptFollowed());
  QCOMPARE(session.ClosedCount(), 1);
  QVERIFY(fs::is_regular_file(session.native() / "game/res_mods/0.9.19.0.2/vehicles/tiger.dds"));
  const std::string record =
      ReadWholeFile(session.Path("game\\res_zelt\\0.9.19.0.2.xml")).value_or("");
  QVERIFY(FindText(record, "<Name>" + SamplePackage().name + "</Name>") != 0);
  // The record must name no picture, in keeping with what the player was told.
  QVERIFY(FindText(record, "<image/>") != 0);
}

void InstallerWindowTest::InstallFailureIsReportedAndTheWindowStays() {
  Session session;
  // A stored game folder that does not exist does not hold up the start: the package is still
  // shown, and only the installation fails.
  QVERIFY(StartReady(session, SamplePackage(), "no such game"));
  // A step without a text accepts any message. The heading is compared below from the log, since
  // the reason after it is left open. Log texts are ANSI, hence the conversion of the expected
  // one.
  session.dialogs.Expect(DialogStep::Message());
  QTest::mouseClick(session.InstallButton(), Qt::LeftButton);
  QVERIFY(session.ScriptFollowed());
  const std::string message = session.dialogs.log().back().text;
  QVERIFY2(message.starts_with(Ansi("安装失败：\n")), AnsiToUtf8(message).c_str());
  QCOMPARE(session.ClosedCount(), 0);
  // Nothing was installed, so it may be tried again.
  QVERIFY(session.InstallButton()->isEnabled());
  session.window().close();
  QVERIFY(session.UnpackFolders().empty());
}

void InstallerWindowTest::UnpackFailureIsReportedAndNothingCanBeInstalled_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("shown_name");
  QTest::addColumn<QString>("named_entry");
  QTest::newRow("missing file") << QByteArray() << QString() << QString();
  QTest::newRow("not a ZIP archive") << QByteArray("plain text") << QString() << QString();
  // The description comes before the entry that leads out of the folder, so the name can be shown
  // although unpacking fails.
  std::vector<testing::ZipEntry> entries = {
      {.name = "wbpinfo", .data = testing::WbpInfoText({.name = Ansi("半个包")})},
      {.name = "../escape.txt", .data = "x"}};
  // This folder lasts only until the function returns, so the row stores the bytes of the archive
  // and not its path.
  testing::TempFolder scratch;
  testing::BuildZip(scratch.native() / "partial.zip", entries);
  QTest::newRow("entry outside the folder, after wbpinfo")
      << QByteArray::fromStdString(
             ReadWholeFile(AnsiPath(scratch.native() / "partial.zip")).value_or(""))
      << QStringLiteral("半个包") << QStringLiteral("escape.txt");
}

void InstallerWindowTest::UnpackFailureIsReportedAndNothingCanBeInstalled() {
  QFETCH(QByteArray, content);
  QFETCH(QString, shown_name);
  QFETCH(QString, named_entry);
  Session session;
  session.StoreGameFolder("game");
  const std::string package = session.Path("package.wbp");
  // Empty content stands for a package that is missing altogether: no file is written, yet its
  // path is still passed to the window.
  if (!content.isEmpty()) WriteFileReplacing(package, content.toStdString());
  session.dialogs.Expect(DialogStep::Message());
  session.Open({package}).Start();
  QVERIFY(session.ScriptFollowed());
  const QString message = QString::fromStdString(AnsiToUtf8(session.dialogs.log().back().text));
  // Every QString contains the empty one, so for rows without a named entry only the beginning of
  // the message is tested.
  QVERIFY2(message.startsWith(QStringLiteral("无法解压插件包：")) && message.contains(named_entry),
           qPrintable(message));
  // The caption may arrive through the event loop after Start has returned, so it is waited for
  // and not compared once.
  QTRY_COMPARE(session.Label("标签_增强包名字")->text(), shown_name);
  QTRY_VERIFY(!session.SplashShown());
  // The reader's last step, had it enabled the button, follows its captions at once.
  QTest::qWait(100);
  QVERIFY(!session.InstallButton()->isEnabled());
  session.window().close();
  QVERIFY(session.UnpackFolders().empty());
}

void InstallerWindowTest::WebAddressOpensOnlyWebAddresses_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("opened");
  QTest::newRow("http") << "http://a.cn/x"
                        << "http://a.cn/x";
  QTest::newRow("https") << "https://a.cn"
                         << "https://a.cn";
  QTest::newRow("scheme in capitals") << "HTTP://A.CN"
                                      << "HTTP://A.CN";
  QTest::newRow("www") << "www.a.cn"
                       << "http://www.a.cn";
  QTest::newRow("WWW") << "WWW.A.CN"
                       << "http://WWW.A.CN";
  QTest::newRow("program") << "C:\\x.exe"
                           << "";
  QTest::newRow("local file") << "file:///x"
                              << "";
  QTest::newRow("command") << "calc"
                           << "";
  QTest::newRow("scheme alone") << "http://"
                                << "";
  QTest::newRow("empty") << ""
                         << "";
}

void InstallerWindowTest::WebAddressOpensOnlyWebAddresses() {
  QFETCH(QString, caption);
  QFETCH(QString, opened);
  Session session;
  session.Open({});
  QLabel* url = session.Label("标签_网址");
  // The address is set on the label itself, without a package, so the click has to judge the text
  // the label shows at that moment.
  url->setText(caption);
  // The right button must open nothing in any row, web addresses included. Only a press is sent,
  // without a release, so the left button has to act on the press.
  QTest::mousePress(url, Qt::RightButton);
  QVERIFY(session.shell.opened.empty());
  QTest::mousePress(url, Qt::LeftButton);
  // An empty column means that the shell must not be called at all, which differs from being
  // called with an empty address.
  const std::vector<std::string> expected =
      opened.isEmpty() ? std::vector<std::string>{} : std::vector{FromQString(opened)};
  QCOMPARE(session.shell.opened, expected);
}

void InstallerWindowTest::LongSummaryScrolls() {
  testing::PackageSpec package = SamplePackage();
  package.summary.clear();
  // Each round adds five characters and the number, which makes 500 + 192 = 692 characters in all,
  // far more than the frame of 384 by 128 can show.
  for (int i = 1; i <= 100; ++i)
    package.summary += Ansi("第") + std::to_string(i) + Ansi("段说明。");
  Session session;
  QVERIFY(StartReady(session, package));
  const auto* area = session.window().findChild<QScrollArea*>(QStringLiteral("滚动框_简介"));
  QCOMPARE(session.Label("标签_简介")->text(), QString::fromStdString(AnsiToUtf8(package.summary)));
  // The scroll range is known only after the layout has been worked out, which takes events. A
  // maximum above 0 means the text is taller than the frame.
  QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
}

// As on Windows: once the package is shown, the focus is on "安装插件" and Enter presses it.
void InstallerWindowTest::EnterInstallsOnceTheButtonIsEnabled() {
  Session session;
  QVERIFY(StartReady(session));
  // A widget has the keyboard focus only in the active window, so the window is made active before
  // the focus is tested.
  QApplication::setActiveWindow(&session.window());
  QTRY_VERIFY(session.InstallButton()->hasFocus());
  session.dialogs.Expect(DialogStep::Message("安装完成"));
  QTest::keyClick(session.InstallButton(), Qt::Key_Return);
  QVERIFY(session.ScriptFollowed());
  QCOMPARE(session.ClosedCount(), 1);
}

void InstallerWindowTest::OverwriteIsAskedInARealBox_data() {
  QTest::addColumn<bool>("go_on");
  QTest::newRow("继续") << true;
  QTest::newRow("Escape") << false;
}

// Over a file placed by hand and one of an earlier plug-in, with Qt's own boxes: 继续 installs and
// the window closes as after any installation; Escape leaves everything and the window ready.
void InstallerWindowTest::OverwriteIsAskedInARealBox() {
  QFETCH(bool, go_on);
  Session session;
  QtDialogs dialogs;
  // Has to come before StartReady, which opens the window and hands it the dialogs.
  session.AskThrough(dialogs);
  const auto mod_file = [&](const char* relative) {
    return QString::fromStdString(
        ReadWholeFile(AnsiPath(session.native() / "game/res_mods/0.9.19.0.2" / relative))
            .value_or(""));
  };
  // An earlier plug-in, unpacked: its record lists the files of its description.
  session.WriteFile("earlier/wbpinfo",
                    testing::WbpInfoText({.file_list = {"vehicles\\track.dds"}}));
  session.WriteFile("earlier/Files/vehicles/track.dds", "earlier");
  // The earlier plug-in is installed through the engine directly, without a window, so that the
  // register names an owner for track.dds. The tiger.dds written afterwards has no record and must
  // be reported as placed by hand.
  const InstallResult earlier = InstallPlugin({.game_directory = session.Path("game"),
                                               .game_version = "0.9.19.0.2",
                                               .unpack_folder = session.Path("earlier"),
                                               .name = Ansi("冬季迷彩包"),
                                               .version = "1.0",
                                               .author = Ansi("老王")});
  QVERIFY(earlier.ok);
  session.WriteFile("game/res_mods/0.9.19.0.2/vehicles/tiger.dds", "by hand");
  const std::string register_before =
      ReadWholeFile(session.Path("game\\res_zelt\\0.9.19.0.2.xml")).value_or("");
  QVERIFY(StartReady(session));
  // Possible only now, since StartReady creates the window that the boxes belong to.
  dialogs.SetParent(&session.window());

  QString question;
  QStringList answers;
  // Must be set up before the click below: a modal box runs its own event loop, and the click does
  // not return until the box is closed.
  WhenModalUp([&](QWidget* box) {
    question = box->property("text").toString();
    if (const QString shot = qEnvironmentVariable("MODSETUP_OVERWRITE_SCREENSHOT");
        !shot.isEmpty()) {
      BoxOverWindow(session.window(), *box).save(shot);
    }
    // Nothing more is awaited after Escape, because a cancelled installation shows no closing
    // message.
    if (!go_on) {
      QTest::keyClick(box, Qt::Key_Escape);
      return;
    }
    // Set up before 继续 is pressed, for the closing message appears while that press is still being
    // handled.
    WhenModalUp([&](QWidget* outcome) {
      answers << outcome->property("text").toString();
      outcome->close();
    });
    // A box without the button is closed, so that the test fails on what follows.
    if (QAbstractButton* button = ButtonCaptioned(*box, QStringLiteral("继续"))) {
      button->click();
    } else {
      box->close();
    }
  });
  QTest::mouseClick(session.InstallButton(), Qt::LeftButton);

  // Both files lie in one folder, whose order the file system decides.
  QStringList lines = question.split('\n');
  QCOMPARE(lines.takeFirst(), QStringLiteral("以下文件将被覆盖："));
  lines.sort();
  QCOMPARE(lines, (QStringList{QStringLiteral("vehicles\\tiger.dds（游戏自带或手动放入的文件）"),
                               QStringLiteral("vehicles\\track.dds（插件：冬季迷彩包，安装时间 ") +
                                   ToQString(earlier.install_time) + QStringLiteral("）")}));
  const std::string register_after =
      ReadWholeFile(session.Path("game\\res_zelt\\0.9.19.0.2.xml")).value_or("");
  if (go_on) {
    QCOMPARE(answers, QStringList{QStringLiteral("安装完成")});
    QCOMPARE(session.ClosedCount(), 1);
    QCOMPARE(mod_file("vehicles/tiger.dds"), QStringLiteral("tiger"));
    QCOMPARE(mod_file("vehicles/track.dds"), QStringLiteral("track"));
    // The earlier plug-in keeps its record beside the new one, even though its only file has been
    // overwritten.
    QCOMPARE(LoadRegisterRecords(session.Path("game\\res_zelt\\0.9.19.0.2.xml"))->size(),
             std::size_t{2});
  } else {
    QCOMPARE(session.ClosedCount(), 0);
    QVERIFY(session.InstallButton()->isEnabled());
    QCOMPARE(mod_file("vehicles/tiger.dds"), QStringLiteral("by hand"));
    QCOMPARE(mod_file("vehicles/track.dds"), QStringLiteral("earlier"));
    // Cancelling must leave the register the same byte for byte, not just with the same records.
    QCOMPARE(register_after, register_before);
    // Only this branch still has an open window; after an installation it has closed by itself.
    // Either way the unpack folder must be gone at the end.
    session.window().close();
  }
  QVERIFY(session.UnpackFolders().empty());
}

}  // namespace hangar

// The application object must exist before any window is made and outlive them all. The exit code
// is the number of failed tests, so 0 means that all passed.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hangar::SetUpApplication(app);
  hangar::InstallerWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "installer_window_test.moc"
