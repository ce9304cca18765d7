// MainWindow on the offscreen platform: start-up, navigation and the wiring of each page to its
// logic. The rules themselves are covered by the model tests.
#include "manager/main_window.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <memory>

#include "common/path_text.h"
#include "config/setting_keys.h"
#include "config/sites.h"
#include "downloader/separate_browser_window.h"
#include "game_folder.h"
#include "platform/code_page.h"
#include "platform/file_association.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "plugins/install_engine.h"
#include "plugins/kept_packages.h"
#include "plugins/plugin_register.h"
#include "plugins/plugin_switch.h"
#include "support/all_answered.h"
#include "support/fake_memory_status.h"
#include "support/game_layout_of.h"
#include "support/lock_holder.h"
#include "support/nginx_server.h"
#include "support/package_builder.h"
#include "support/package_spec.h"
#include "support/recording_association.h"
#include "support/recording_processes.h"
#include "support/recording_shell.h"
#include "support/screenshot.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/window_find.h"
#include "ui/application_setup.h"
#include "ui/hangar_look.h"
#include "ui/qt_text.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::ExpectAllAnswered;
using testing::SaveScreenshot;

// An upper limit for waits, not a delay: the waiting macros return as soon as their condition
// holds, so a generous value costs time only when a test fails.
constexpr int kTimeoutMs = 20000;

using testing::RecordingShell;

// The ports of one window: settings in a temporary folder, the sites pointing at a port where
// nothing answers unless a test serves the demo site.
struct Env {
  // The body runs after the member initialisers, so the settings file's object exists and can be
  // written here. The window must be made after this, as the addresses and the first-run mark have
  // to be stored before it reads them.
  explicit Env(const std::string& site = {}) {
    const std::string address =
        site.empty() ? "http://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort()) : site;
    settings.WriteSetting(keys::kSectionSites, Ansi("制作者站点"), address);
    settings.WriteSetting(keys::kSectionSites, Ansi("盒子站点"), address + "/box");
    // The first start's association has tests of its own.
    settings.WriteSetting(keys::kSectionSettings, keys::kFirstRun, Ansi("真"));
  }
  // The shortcut lambda holds this and reads the member when it is called, so a test can set it
  // after taking the ports. It also means that the Env must outlive the window: the tests declare
  // env first, and it is destroyed last.
  ManagerPorts Ports() {
    return {.settings = settings,
            .dialogs = dialogs,
            .shell = shell,
            .shortcut_folder = [this] { return shortcut; },
            .run_directory = folder.ansi(),
            .work_folder = folder.ansi(),
            .downloader = downloader,
            .memory = memory,
            .processes = processes,
            .association = association};
  }
  // Stores path and version together, as the installed list needs both: without the path or
  // without the version its build ends with a message.
  void StoreGame(const testing::GameFolder& game) {
    settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, game.Path());
    settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, game.Version());
  }

  // Declared before settings, whose file path is made from this folder, and therefore destroyed
  // after it.
  testing::TempFolder folder;
  Settings settings{folder.ansi() + "\\" + Ansi("配置.ini")};
  testing::ScriptedDialogs dialogs;
  RecordingShell shell;
  std::string shortcut;
  DownloaderState downloader;
  testing::FakeMemoryStatus memory;
  testing::RecordingProcesses processes;
  testing::RecordingAssociation association;
};

using testing::Find;

QPushButton* Button(const QWidget& window, const char* name) {
  return Find<QPushButton>(window, name);
}

// Shows the page 管理 through its button, which builds the installed list, and waits for the
// build; false when it has not ended in time.
bool ShowInstalledList(MainWindow& window) {
  Button(window, "按钮_管理")->click();
  // The wait relies on the click having counted its build before it returns; if the count rose
  // later, the 0 from before the build would pass for its end.
  return QTest::qWaitFor([&] { return window.Installed()->RunningBuilds() == 0; }, kTimeoutMs);
}

// Looks through the application's top-level windows, because the tests hold no pointer to the
// splash. A splash that exists but is hidden does not count.
bool SplashVisible() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<SplashWindow*>(widget) != nullptr && widget->isVisible()) return true;
  }
  return false;
}

// Encodes a small picture in memory, so the tests have real PNG data to install without a file of
// their own. The bytes go out by length, so zero bytes in them are kept.
std::string PngBytes() {
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Slot widgets are named by a stem and a number from 1 to 5: "标签_名称" and 2 give "标签_名称2".
QString SlotText(const QWidget& window, const char* name, int k) {
  return Find<QLabel>(window, (std::string(name) + std::to_string(k)).c_str())->text();
}

// The frames shown, as "1,2,3".
QString ShownFrames(const QWidget& window) {
  QStringList shown;
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "外形框_显示" + std::to_string(k);
    // isHidden asks about the frame's own state, so the answer does not depend on whether its page
    // or the window is on screen; isVisible would report no frame while another page is shown.
    if (!Find<QWidget>(window, name.c_str())->isHidden()) shown << QString::number(k);
  }
  return shown.join(',');
}

// Installs a package of one file, "<folder>\a.txt" holding `folder`, as the installer does: the
// package is kept, so the plug-in can be switched off and on. `name` is ANSI. Its InstallTime.
std::string InstallKept(const testing::GameFolder& game, const testing::TempFolder& work,
                        const std::string& folder, const std::string& name) {
  // The same content is written twice: unpacked into a folder, which the engine installs from, and
  // as a .wbp package, which it keeps. An empty string stands for failure in either step, so
  // callers check the result with empty().
  testing::PackageSpec spec = testing::SpecOfFiles({{folder + "/a.txt", folder}});
  spec.picture = PngBytes();
  testing::WriteUnpacked(work, folder, spec);
  const std::string package = JoinPath(work.ansi(), folder + ".wbp");
  if (!testing::BuildPackage(work.native() / (folder + ".wbp"), spec)) return "";
  // The last member is the package's path. The damage test leaves it out, which is the difference
  // between a plug-in that can be switched off and one installed without a kept package.
  const InstallResult result =
      InstallPlugin({game.Path(), game.Version(), JoinPath(work.ansi(), folder), name, "1.0",
                     Ansi("车长小王"), package});
  return result.ok ? result.install_time : "";
}

// The button of slot k, as shown or not.
bool ButtonShown(const QWidget& window, const char* name, int k) {
  // isVisible is also false while a parent is hidden, so the management page has to be the current
  // one when this is asked.
  return Button(window, (std::string(name) + std::to_string(k)).c_str())->isVisible();
}

}  // namespace

// Qt Test runs each private slot as a test of its own and calls a slot ending in _data first, to
// fill the table for the slot of the same name. The tests share no state beyond the one
// application: each makes its own Env and window.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void StartUpShowsTheSplashThenTheAboutPage() {
    Env env;
    env.settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, Ansi("D:\\坦克 世界"));
    MainWindow window(env.Ports());
    bool splash_seen = false;
    // The timer is set before Start because it has to fire while Start is still running. That
    // splash_seen is true right after the call proves that Start handles events while the splash
    // is up and shows the window later.
    QTimer::singleShot(300, [&] {
      splash_seen =
          SplashVisible() && !window.isVisible() && window.PageControl()->currentIndex() == 6;
    });
    window.Start();
    QVERIFY(splash_seen);
    QVERIFY(window.isVisible());
    QCOMPARE(window.PageControl()->currentIndex(), 6);
    // The splash may outlast Start for a moment, so its end is waited for and not checked at once.
    QTRY_VERIFY(!SplashVisible());
    QCOMPARE(Find<QLineEdit>(window, "编辑框_游戏路径")->text(), QStringLiteral("D:\\坦克 世界"));
    QCOMPARE(window.size(), QSize(971, 551));
    // The keys work at once, from the button of the page shown.
    QCOMPARE(window.focusWidget(), Button(window, "按钮_关于"));
  }

  // A skin kit draws only the windows made after it got the skin.
  void TheLookIsGivenBeforeTheSplashAndTheAnnouncement() {
    Env env;
    ManagerPorts ports = env.Ports();
    // Starts at -1 so that a callback that was not called fails the comparison with 0 as well.
    int other_windows = -1;
    ports.attach_skin = [&] {
      const QWidgetList windows = QApplication::topLevelWidgets();
      // Counts the visible splash and announcement windows at the moment the skin is attached; one
      // already on screen would have been drawn without it.
      other_windows = std::count_if(windows.begin(), windows.end(), [](QWidget* widget) {
        return widget->isVisible() && (qobject_cast<SplashWindow*>(widget) != nullptr ||
                                       qobject_cast<NoticeWindow*>(widget) != nullptr);
      });
    };
    MainWindow window(ports);
    window.Start();
    QCOMPARE(other_windows, 0);
  }

  void LeftButtonsSelectTheirPages_data() {
    // The page numbers are the tab indexes. Page 3, the installed list, has no row: its button
    // also starts a build, which the tests below wait for.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::newRow("dizez") << QStringLiteral("按钮_非常dizez") << 0;
    QTest::newRow("box") << QStringLiteral("按钮_盒子的插件") << 1;
    QTest::newRow("records") << QStringLiteral("按钮_战绩查询") << 2;
    QTest::newRow("settings") << QStringLiteral("按钮_设置") << 4;
    QTest::newRow("board") << QStringLiteral("按钮_留言板") << 5;
    QTest::newRow("about") << QStringLiteral("按钮_关于") << 6;
  }
  void LeftButtonsSelectTheirPages() {
    QFETCH(QString, button);
    QFETCH(int, page);
    Env env;
    MainWindow window(env.Ports());
    window.show();
    // Starts from page 3, which no row expects, so a button that does nothing cannot pass.
    window.PageControl()->setCurrentIndex(3);
    // Object names are compared as UTF-8. The temporary byte array lives until the end of the
    // statement, which is long enough for the lookup.
    Button(window, button.toUtf8().constData())->click();
    QCOMPARE(window.PageControl()->currentIndex(), page);
  }

  void ManagementPagePagesThroughSixPlugins() {
    Env env;
    const testing::GameFolder game;
    // Six plug-ins over five slots give two pages, the second with a single entry.
    game.Install(testing::NumberedPlugins(6, PngBytes()));
    env.StoreGame(game);
    MainWindow window(env.Ports());
    window.show();
    QPushButton* next = Button(window, "按钮_下一页");
    QPushButton* previous = Button(window, "按钮_上一页");
    auto* label = Find<QLabel>(window, "标签_页数");
    // No build has run yet, so the label still has its starting text.
    QCOMPARE(label->text(), QStringLiteral("0/0"));

    Button(window, "按钮_管理")->click();
    // The page changes within the click, while the list arrives later; hence a plain comparison
    // here and a wait on the next line.
    QCOMPARE(window.PageControl()->currentIndex(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(window.Installed()->RunningBuilds(), 0, kTimeoutMs);
    QCOMPARE(label->text(), QStringLiteral("1/2"));
    QCOMPARE(ShownFrames(window), QStringLiteral("1,2,3,4,5"));
    QCOMPARE(SlotText(window, "标签_名称", 1), QStringLiteral("插件1"));
    QCOMPARE(SlotText(window, "标签_作者", 2), QStringLiteral("作者2"));
    QCOMPARE(SlotText(window, "标签_版本", 3), QStringLiteral("1.3"));
    QCOMPARE(SlotText(window, "标签_ID", 5), QStringLiteral("100005"));
    // GameFolder::Install writes no introduction into the register, so this label has to be empty
    // instead of keeping a placeholder.
    QCOMPARE(SlotText(window, "标签_简介", 1), QString());
    QVERIFY(!Find<QLabel>(window, "图片框_显示1")->pixmap().isNull());
    // Both buttons are enabled after a build although this is page 1. The previous button goes off
    // once a click has led back to page 1, as the end of this test shows.
    QVERIFY(next->isEnabled() && previous->isEnabled());

    next->click();
    QCOMPARE(label->text(), QStringLiteral("2/2"));
    // The four frames without an entry are hidden, and the sixth plug-in takes slot 1.
    QCOMPARE(ShownFrames(window), QStringLiteral("1"));
    QCOMPARE(SlotText(window, "标签_名称", 1), QStringLiteral("插件6"));
    QVERIFY(!next->isEnabled() && previous->isEnabled());

    previous->click();
    QCOMPARE(label->text(), QStringLiteral("1/2"));
    QCOMPARE(ShownFrames(window), QStringLiteral("1,2,3,4,5"));
    QVERIFY(next->isEnabled() && !previous->isEnabled());
    ExpectAllAnswered(env.dialogs);
  }

  void ManagementWithoutGameDirectoryAsksThenBuilds_data() {
    QTest::addColumn<bool>("set_manually");
    QTest::addColumn<int>("page");
    // The row "dismissed" answers No and stays on page 3; "declined" answers Yes, is taken to page
    // 4 and then gives up the path input.
    QTest::newRow("dismissed") << false << 3;
    QTest::newRow("declined") << true << 4;
  }
  void ManagementWithoutGameDirectoryAsksThenBuilds() {
    QFETCH(bool, set_manually);
    QFETCH(int, page);
    Env env;
    env.dialogs.Expect(DialogStep::YesNo("未发现游戏路径，是否手动设置？", set_manually));
    if (set_manually) env.dialogs.Expect(DialogStep::Input("", std::nullopt, "wait..."));
    // Expected in both rows: the build runs whatever the player answered, and without a stored
    // path it ends with this message.
    env.dialogs.Expect(DialogStep::Message("未设置游戏路径？ 或者游戏路径错误！"));
    MainWindow window(env.Ports());
    window.show();
    Button(window, "按钮_管理")->click();
    QCOMPARE(window.PageControl()->currentIndex(), page);
    QTRY_COMPARE_WITH_TIMEOUT(window.Installed()->RunningBuilds(), 0, kTimeoutMs);
    ExpectAllAnswered(env.dialogs);
  }

  // The left buttons are the only way between the pages: a tab header would show "管理" without
  // building its list.
  void PagesAreReachedThroughTheLeftButtonsOnly() {
    Env env;
    MainWindow window(env.Ports());
    window.show();
    QVERIFY(window.PageControl()->tabBar()->isHidden());
  }

  // A folder that discovery stored is what the box shows when page 4 comes up, so that
  // "保存配置" keeps it.
  void GamePathBoxShowsWhatDiscoveryStored() {
    Env env;
    const testing::GameFolder game;
    WriteFileReplacing(game.Path() + "\\wotlauncher.exe", "MZ");
    // Set before Start, as discovery asks for this folder through the port.
    env.shortcut = game.Path();
    // The answers are used in this order: the discovered folder is accepted, the list build finds
    // no game version, since no site answers and none was stored, and the save succeeds.
    env.dialogs
        .Expect(DialogStep::YesNo(
            AnsiToUtf8(Ansi("发现游戏目录：") + game.Path() + Ansi("  设置为插件安装路径？")),
            true))
        .Expect(DialogStep::Message("获取游戏版本失败！"))
        .Expect(DialogStep::Message("保存正常！"));
    MainWindow window(env.Ports());
    window.Start();
    QVERIFY(ShowInstalledList(window));
    Button(window, "按钮_设置")->click();
    // The window was made before the folder was stored, so the box has to be filled again when the
    // page comes up.
    QCOMPARE(Find<QLineEdit>(window, "编辑框_游戏路径")->text(), ToQString(game.Path()));
    Button(window, "按钮_保存配置")->click();
    // Saving writes the text of the box. Had it kept its old empty text, this click would have
    // wiped the path just discovered.
    QCOMPARE(env.settings.ReadSetting(keys::kSectionSettings, keys::kGamePath), game.Path());
    ExpectAllAnswered(env.dialogs);
  }

  // After the game moved to a new version, the page says where the player's plug-ins are.
  void EmptyListNamesTheVersionsThatHoldPlugins() {
    Env env;
    const testing::GameFolder game;
    game.Install(testing::NumberedPlugins(3));
    env.settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, game.Path());
    // The plug-ins lie under the test version 0.9.19.0.2, so this version has no register of its
    // own and the list comes out empty.
    env.settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, "0.9.20");
    MainWindow window(env.Ports());
    window.show();
    // The spy counts finished builds and is attached before the first click. Waiting for 1 and
    // later for 2 keeps the second wait from being met by the first build.
    QSignalSpy ended(window.Installed(), &InstalledPage::BuildEnded);
    Button(window, "按钮_管理")->click();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kTimeoutMs);
    auto* notice = Find<QLabel>(window, "标签_空列表说明");
    QCOMPARE(notice->text(),
             QStringLiteral("当前版本 0.9.20 没有插件记录；版本 0.9.19.0.2 有 3 个插件"));
    QVERIFY(notice->isVisible());
    QCOMPARE(Find<QLabel>(window, "标签_页数")->text(), QStringLiteral("0/0"));

    // Stores the version that holds the plug-ins. The same window has to read the settings afresh,
    // hide the notice and show three entries on one page.
    env.StoreGame(game);
    Button(window, "按钮_管理")->click();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, kTimeoutMs);
    QVERIFY(!notice->isVisible());
    QCOMPARE(Find<QLabel>(window, "标签_页数")->text(), QStringLiteral("1/1"));
    ExpectAllAnswered(env.dialogs);
  }

  // A register that cannot be read does not look like one without plug-ins.
  void UnreadableRegisterIsSaidSo() {
    Env env;
    const testing::GameFolder game;
    game.Install(testing::NumberedPlugins(1));
    // Replaces a good register with one whose tags are not closed: the file is there but cannot be
    // parsed. The notice has to name that file and not claim an empty list.
    WriteFileReplacing(game.Register(), "<zeltList><Package>");
    env.StoreGame(game);
    MainWindow window(env.Ports());
    window.show();
    QSignalSpy ended(window.Installed(), &InstalledPage::BuildEnded);
    Button(window, "按钮_管理")->click();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kTimeoutMs);
    QCOMPARE(Find<QLabel>(window, "标签_空列表说明")->text(),
             QStringLiteral("插件记录文件无法读取：") + ToQString(game.Register()));
    ExpectAllAnswered(env.dialogs);
  }

  // Names and authors longer than their places end in "…", with the whole text in the tooltip.
  void LongNamesAreElidedWithTheWholeTextInTheTooltip() {
    Env env;
    const testing::GameFolder game;
    // Only the first plug-in gets long texts; the second stays short, as the counterpart that must
    // be shown whole and without a tooltip.
    std::vector<testing::InstalledPlugin> plugins = testing::NumberedPlugins(2, PngBytes());
    plugins[0].name = Ansi("超长名字的插件：虎式坦克冬季迷彩涂装与新履带贴图合集豪华版");
    plugins[0].author = Ansi("来自遥远东方的车长小王和他的朋友们");
    game.Install(plugins);
    env.StoreGame(game);
    MainWindow window(env.Ports());
    window.show();
    QVERIFY(ShowInstalledList(window));
    for (const char* name : {"标签_名称1", "标签_作者1"}) {
      auto* label = Find<QLabel>(window, name);
      QVERIFY2(label->text().endsWith(QStringLiteral("…")), name);
      // Measured in the label's own font, since ending in "…" does not yet prove that the text
      // fits.
      QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }
    QCOMPARE(Find<QLabel>(window, "标签_名称1")->toolTip(), ToQString(plugins[0].name));
    QCOMPARE(Find<QLabel>(window, "标签_名称2")->text(), QStringLiteral("插件2"));
    QCOMPARE(Find<QLabel>(window, "标签_名称2")->toolTip(), QString());
    // Outside a documentation run the variable is unset and an empty path is passed, so the test
    // passes only if SaveScreenshot returns true for that as well.
    QVERIFY(SaveScreenshot(window, qEnvironmentVariable("MANAGE_SCREENSHOT"), 300));
  }

  // A plug-in whose files were changed or removed since its install carries a red mark that
  // names them; a whole one carries none.
  void ADamagedPluginIsMarked() {
    Env env;
    const testing::GameFolder game;
    env.StoreGame(game);
    testing::TempFolder unpack;
    // Installed by the real engine, as GameFolder::Install records file names alone and leaves
    // nothing to compare an edited file with. The order of installation gives "whole" slot 1 and
    // "damaged" slot 2.
    for (const char* name : {"whole", "damaged"}) {
      testing::WriteUnpacked(unpack, name,
                             testing::SpecOfFiles({{std::string(name) + "/a.txt", "a"}}));
      QVERIFY(InstallPlugin(
                  {game.Path(), game.Version(), JoinPath(unpack.ansi(), name), name, "1", "me"})
                  .ok);
    }
    // Changed after the install and before the window exists, so the first build already meets the
    // altered file.
    WriteFileReplacing(game.ModsFile("damaged\\a.txt"), "edited");
    MainWindow window(env.Ports());
    window.show();
    QVERIFY(ShowInstalledList(window));
    QVERIFY(!Find<QLabel>(window, "标签_损坏1")->isVisible());
    QVERIFY(Find<QLabel>(window, "标签_损坏2")->isVisible());
    QCOMPARE(
        Find<QLabel>(window, "标签_损坏2")->toolTip(),
        QStringLiteral("以下文件缺失或被改动，重新安装插件可以修复：\n已改动：damaged\\a.txt"));
    QVERIFY(SaveScreenshot(window, qEnvironmentVariable("DAMAGE_SCREENSHOT"), 300));
  }

  // The rebuild after an uninstall starts from page 1 with both page buttons usable again.
  void RebuildAfterUninstallEnablesThePageButtons() {
    Env env;
    const testing::GameFolder game;
    // Eleven plug-ins make three pages. Two clicks lead to the last, where 插件11 stands alone in
    // slot 1; without it ten are left, which fill two pages, hence "1/2".
    game.Install(testing::NumberedPlugins(11));
    env.StoreGame(game);
    env.dialogs.Expect(DialogStep::OkCancel("确定卸载插件 [插件11]  吗？", true))
        .Expect(DialogStep::Message("卸载完成！"));
    MainWindow window(env.Ports());
    window.show();
    QVERIFY(ShowInstalledList(window));
    Button(window, "按钮_下一页")->click();
    Button(window, "按钮_下一页")->click();
    // Checks the precondition: the button has to be off here, or its being enabled after the
    // rebuild would prove nothing.
    QVERIFY(!Button(window, "按钮_下一页")->isEnabled());
    Button(window, "按钮_卸载1")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.Installed()->RunningBuilds(), 0, kTimeoutMs);
    QCOMPARE(Find<QLabel>(window, "标签_页数")->text(), QStringLiteral("1/2"));
    QVERIFY(Button(window, "按钮_下一页")->isEnabled());
    QVERIFY(Button(window, "按钮_上一页")->isEnabled());
    QTRY_VERIFY(!SplashVisible());
    ExpectAllAnswered(env.dialogs);
  }

  // The start-up fetches the game version from the maker's site and stores it.
  // A switched-off plug-in stays listed after the installed ones, greyed, with 启用 in place of
  // 停用; switching it on brings its files back.
  void SwitchingOffAndOnAgainRoundTrips() {
    Env env;
    const testing::GameFolder game;
    env.StoreGame(game);
    const testing::TempFolder work;
    // Installed first, so it takes slot 1 and the camouflage slot 2. The places change when one of
    // them is switched off.
    QVERIFY(!InstallKept(game, work, "sight", Ansi("精准瞄准镜")).empty());
    QVERIFY(!InstallKept(game, work, "camo", Ansi("虎式冬季涂装")).empty());
    env.dialogs.Expect(DialogStep::Message("停用完成！")).Expect(DialogStep::Message("启用完成！"));
    MainWindow window(env.Ports());
    window.show();
    QVERIFY(ShowInstalledList(window));
    QVERIFY(ButtonShown(window, "按钮_停用", 1) && !ButtonShown(window, "按钮_启用", 1));
    // The switch button shares its slot with these widgets; overlapping rectangles would cover a
    // text or take the other button's clicks.
    for (const char* other : {"标签_简介1", "按钮_卸载1", "标签_ID1"}) {
      QVERIFY2(!Find<QWidget>(window, "按钮_停用1")
                    ->geometry()
                    .intersects(Find<QWidget>(window, other)->geometry()),
               other);
    }

    Button(window, "按钮_停用1")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.Installed()->RunningBuilds(), 0, kTimeoutMs);
    // Switching off removes the file from the mods folder, while the plug-in itself stays in the
    // list.
    QVERIFY(!PathExists(game.ModsFile("sight\\a.txt")));
    QCOMPARE(ShownFrames(window), QStringLiteral("1,2"));
    // The list is rebuilt with the switched-off plug-in last: the one from slot 2 moves up to slot
    // 1, and the next click has to use slot 2.
    QCOMPARE(SlotText(window, "标签_名称", 1), QStringLiteral("虎式冬季涂装"));
    QCOMPARE(SlotText(window, "标签_名称", 2), QStringLiteral("精准瞄准镜（已停用）"));
    QVERIFY(Find<QLabel>(window, "标签_名称1")->isEnabled());
    for (const char* greyed : {"标签_名称2", "标签_作者2", "标签_版本2", "图片框_显示2"}) {
      QVERIFY2(!Find<QLabel>(window, greyed)->isEnabled(), greyed);
    }
    QVERIFY(ButtonShown(window, "按钮_启用", 2) && !ButtonShown(window, "按钮_停用", 2));
    // The greying stops at the texts and the picture: a switched-off plug-in can still be
    // uninstalled.
    QVERIFY(Button(window, "按钮_卸载2")->isEnabled());
    QTRY_VERIFY(!SplashVisible());
    QVERIFY(SaveScreenshot(window, qEnvironmentVariable("SWITCHED_OFF_SCREENSHOT"), 300));

    Button(window, "按钮_启用2")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.Installed()->RunningBuilds(), 0, kTimeoutMs);
    // InstallKept writes the folder's name as the file's content, so "sight" shows that the right
    // file came back and not just some file of that path.
    QCOMPARE(ReadWholeFile(game.ModsFile("sight\\a.txt")), std::optional<std::string>("sight"));
    // The register holds both again, with no duplicate left by the switching.
    QCOMPARE(ReadRegisterRecords(game.Register()).size(), std::size_t{2});
    // Back in its place, before the plug-in installed after it.
    QCOMPARE(SlotText(window, "标签_名称", 1), QStringLiteral("精准瞄准镜"));
    QCOMPARE(SlotText(window, "标签_名称", 2), QStringLiteral("虎式冬季涂装"));
    QVERIFY(Find<QLabel>(window, "标签_名称1")->isEnabled());
    QVERIFY(ButtonShown(window, "按钮_停用", 1) && !ButtonShown(window, "按钮_启用", 1));
    QTRY_VERIFY(!SplashVisible());
    ExpectAllAnswered(env.dialogs);
  }

  // A plug-in installed before packages were kept cannot be switched off: the player is told
  // why, and it stays as it is.
  void SwitchingOffWithoutAKeptPackageSaysSo() {
    Env env;
    const testing::GameFolder game;
    const std::vector<testing::InstalledPlugin> plugins = testing::NumberedPlugins(1);
    // Installed by the test folder, which writes files and a register but keeps no package.
    game.Install(plugins);
    env.StoreGame(game);
    env.dialogs.Expect(
        DialogStep::Message("找不到该插件保留的插件包，无法停用或启用；请重新安装该插件：" +
                            AnsiToUtf8(LayoutOf(game.Path(), game.Version()).PackagesFolder())));
    MainWindow window(env.Ports());
    window.show();
    QVERIFY(ShowInstalledList(window));

    Button(window, "按钮_停用1")->click();
    QTRY_VERIFY(!SplashVisible());
    // The refusal has to come before anything is removed: the file, the entry and its button are
    // still there.
    QVERIFY(PathExists(game.ModsFile(plugins[0].files[0])));
    QCOMPARE(SlotText(window, "标签_名称", 1), QStringLiteral("插件1"));
    QVERIFY(ButtonShown(window, "按钮_停用", 1));
    ExpectAllAnswered(env.dialogs);
  }

  // 卸载 on a switched-off plug-in asks as for any other and removes it with its kept package.
  void UninstallingASwitchedOffPluginRemovesItForGood() {
    Env env;
    const testing::GameFolder game;
    env.StoreGame(game);
    const testing::TempFolder work;
    // The InstallTime is the key under which the kept package is looked up further down.
    const std::string id = InstallKept(game, work, "sight", Ansi("精准瞄准镜"));
    QVERIFY(!id.empty());
    env.dialogs.Expect(DialogStep::Message("停用完成！"))
        .Expect(DialogStep::OkCancel("确定卸载插件 [精准瞄准镜]  吗？", true))
        .Expect(DialogStep::Message("卸载完成！"));
    MainWindow window(env.Ports());
    window.show();
    QVERIFY(ShowInstalledList(window));
    Button(window, "按钮_停用1")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.Installed()->RunningBuilds(), 0, kTimeoutMs);
    const GameLayout layout = LayoutOf(game.Path(), game.Version());
    // Switching off must leave the package in place, as switching on installs from it. This also
    // makes sure that the check after the uninstall has something to find gone.
    QVERIFY(PackageKeptUnder(layout, id));

    Button(window, "按钮_卸载1")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.Installed()->RunningBuilds(), 0, kTimeoutMs);
    QCOMPARE(ShownFrames(window), QString());
    // The plug-in has to disappear from both places: left in either, it would be listed again or
    // leave its package behind.
    QVERIFY(DisabledPlugins(layout).empty());
    QVERIFY(!PackageKeptUnder(layout, id));
    ExpectAllAnswered(env.dialogs);
  }

  void StartUpStoresTheFetchedGameVersion() {
    const testing::NginxServer server;
    // A server that did not start fails the test here with its own log, and not later as a wait
    // that ran out.
    QVERIFY2(server.Started(), server.ErrorLog().c_str());
    Env env(server.BaseUrl());
    MainWindow window(env.Ports());
    window.Start();
    // Start can return before the answer has arrived, so the setting is read again and again until
    // the version is in it.
    QTRY_COMPARE_WITH_TIMEOUT(env.settings.ReadSetting(keys::kSectionSettings, keys::kGameVersion),
                              std::string("0.9.19.0.2"), kTimeoutMs);
  }

  // The site tells of a new game version while the old one's register holds plug-ins: one
  // question, and on Yes they move.
  void ANewGameVersionOffersToMoveThePlugins() {
    const testing::NginxServer server;
    QVERIFY2(server.Started(), server.ErrorLog().c_str());
    Env env(server.BaseUrl());
    // The stored 1.0 is not lower than the site's 0.9.19.0.2, yet the move is offered: it is
    // enough that the two differ.
    const testing::GameFolder game("1.0");
    game.Install(testing::NumberedPlugins(2));
    env.StoreGame(game);
    env.dialogs.Expect(
        DialogStep::YesNo("游戏版本已更新为 0.9.19.0.2，是否将 2 个插件迁移到新版本？", true));
    env.dialogs.Expect(DialogStep::Message("已将 2 个插件迁移到 0.9.19.0.2"));
    MainWindow window(env.Ports());
    window.Start();
    // The dialogs come after the site's answer, at a time the test does not know, so it waits
    // until the script is used up before looking at the registers.
    QTRY_VERIFY_WITH_TIMEOUT(env.dialogs.Done(), kTimeoutMs);
    ExpectAllAnswered(env.dialogs);
    // A move and not a copy: the new version's register holds both records and the old one's none.
    QCOMPARE(ReadRegisterRecords(LayoutOf(game.Path(), "0.9.19.0.2").RegisterPath()).size(), 2u);
    QVERIFY(ReadRegisterRecords(LayoutOf(game.Path(), "1.0").RegisterPath()).empty());
    QVERIFY(PathExists(
        JoinPath(LayoutOf(game.Path(), "0.9.19.0.2").ModsFolder(), Ansi("插件1\\mod.txt"))));
  }

  // What the player sees in turn: the splash alone, then the main window on "关于" with the
  // release check resolved, and the site's announcement in front of it.
  void StartUpAgainstTheSiteShowsTheAnnouncementLast() {
    const testing::NginxServer server;
    QVERIFY2(server.Started(), server.ErrorLog().c_str());
    Env env(server.BaseUrl());
    MainWindow window(env.Ports());
    bool only_splash = false;
    // Runs inside Start, while the splash is up. The announcement's window has to exist by then
    // but stay hidden, so that it does not appear before the main window.
    QTimer::singleShot(300, [&] {
      only_splash = SplashVisible() && !window.isVisible() && window.Notice() != nullptr &&
                    !window.Notice()->isVisible();
    });
    window.Start();
    QVERIFY(only_splash);
    QVERIFY(window.isVisible());
    QCOMPARE(window.PageControl()->currentIndex(), 6);
    QVERIFY(window.Notice() != nullptr && window.Notice()->isVisible());
    QCOMPARE(window.Notice()->windowTitle(), QStringLiteral("站点公告"));
    QTRY_COMPARE_WITH_TIMEOUT(window.UpdateStatus()->text(), QStringLiteral("当前已是最新版本！"),
                              kTimeoutMs);
    // 8192 MB in all, 5120 MB available: 3072 MB in use.
    QCOMPARE(Find<QProgressBar>(window, "进度条_内存使用量")->maximum(), 8192);
    QTRY_COMPARE_WITH_TIMEOUT(Find<QLabel>(window, "标签_百分数")->text(), QStringLiteral("3072MB"),
                              kTimeoutMs);
    QCOMPARE(Find<QProgressBar>(window, "进度条_内存使用量")->value(), 3072);

    // The title button closes the announcement. Its marker is stored at that point, and Notice()
    // goes back to null instead of pointing at a closed window.
    Find<QPushButton>(*window.Notice(), "按钮_标题")->click();
    QTRY_VERIFY(window.Notice() == nullptr);
    QCOMPARE(env.settings.ReadSetting(keys::kSectionNotice, keys::kNoticeMarker),
             std::string("gg-2026-12"));
  }

  // The first start points both package suffixes at the installer beside the program, tells
  // the player before the main window appears, and does it only once.
  void FirstStartAssociatesThePackagesOnce() {
    Env env;
    // Overwrites the "真" that Env stores to keep the association out of the other tests.
    env.settings.WriteSetting(keys::kSectionSettings, keys::kFirstRun, Ansi("假"));
    const std::string installer = env.folder.ansi() + "\\" + InstallerFileName();
    // The installer has to lie in the run directory, which is the Env's folder, for the
    // association to have something to point at.
    QVERIFY(WriteFileReplacing(installer, "installer"));
    MainWindow window(env.Ports());
    bool window_hidden_at_message = false;
    // The callback runs while the message is open, the one moment at which the order can be seen:
    // splash visible, main window still hidden.
    env.dialogs.Expect(DialogStep::Message("关联 zelt 文件成功,请重启或注销").Then([&] {
      window_hidden_at_message = !window.isVisible() && SplashVisible();
    }));
    window.Start();
    ExpectAllAnswered(env.dialogs);
    QVERIFY(window_hidden_at_message);
    // The program as the page shows it, in the platform's own form.
    const std::string shown = AnsiPath(env.folder.native() / InstallerFileName());
    // One write for each suffix, in this order and with the same program path.
    QCOMPARE(env.association.calls,
             (std::vector<std::string>{"write zelt " + shown, "write wbp " + shown}));
    QCOMPARE(env.settings.ReadSetting(keys::kSectionSettings, keys::kFirstRun), Ansi("真"));

    // A second start on the same settings and the same recorder: the count stays at 2 because the
    // first start has stored its mark.
    MainWindow again(env.Ports());
    again.Start();
    QCOMPARE(env.association.calls.size(), std::size_t{2});
  }

  // A site that cannot be reached shows a page of ours in Chinese, with a link that tries again.
  void UnreachableSiteShowsOurErrorPage() {
    Env env;
    MainWindow window(env.Ports());
    auto* view = Find<QWebEngineView>(window, "超文本浏览框_非常dizez");
    // Built from the stored site, which in this Env is a loopback port where nothing answers.
    const QUrl address(ToQString(MakerSite(env.settings) + "/a/index1.asp"));
    window.show();
    window.PageControl()->setCurrentIndex(0);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("页面打不开"), kTimeoutMs);
    // The view keeps the address that failed although it shows our page, so trying again can load
    // the real site.
    QCOMPARE(view->url(), address);
    QString text;
    // The text is delivered later through the callback, so it has to be waited for; text lives in
    // this function and the wait keeps it alive until then.
    view->page()->toPlainText([&text](const QString& plain) { text = plain; });
    QTRY_VERIFY_WITH_TIMEOUT(text.contains(QStringLiteral("重试")), kTimeoutMs);
    QVERIFY(text.contains(address.toString()));
    QVERIFY(SaveScreenshot(window, qEnvironmentVariable("ERROR_PAGE_SCREENSHOT"), 500));
  }

  void UninstallRemovesThePluginAndRebuilds() {
    Env env;
    const testing::GameFolder game;
    const std::vector<testing::InstalledPlugin> plugins = testing::NumberedPlugins(2, PngBytes());
    game.Install(plugins);
    env.StoreGame(game);
    env.dialogs.Expect(DialogStep::OkCancel("确定卸载插件 [插件1]  吗？", true))
        .Expect(DialogStep::Message("卸载完成！"));
    MainWindow window(env.Ports());
    window.show();
    QVERIFY(ShowInstalledList(window));

    Button(window, "按钮_卸载1")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.Installed()->RunningBuilds(), 0, kTimeoutMs);
    // Plug-in 2 is there to show that the removal takes the files of the chosen entry and leaves
    // its neighbour's alone.
    QVERIFY(!PathExists(game.ModsFile(plugins[0].files[0])));
    QVERIFY(PathExists(game.ModsFile(plugins[1].files[0])));
    const std::vector<PluginRecord> left = ReadRegisterRecords(game.Register());
    QCOMPARE(left.size(), std::size_t{1});
    // Identified by InstallTime, since a count of one would also fit if the wrong record had been
    // removed.
    QCOMPARE(left[0].install_time, plugins[1].install_time);
    QCOMPARE(Find<QLabel>(window, "标签_页数")->text(), QStringLiteral("1/1"));
    QCOMPARE(SlotText(window, "标签_名称", 1), QStringLiteral("插件2"));
    QTRY_VERIFY(!SplashVisible());
    ExpectAllAnswered(env.dialogs);
  }

  // While another program holds the register the window keeps running its timers: here one of
  // them is what ends the other program's hold, and the uninstall then goes through.
  void UninstallWaitsForAnotherProgramWithTheWindowAlive() {
    Env env;
    const testing::GameFolder game;
    const std::vector<testing::InstalledPlugin> plugins = testing::NumberedPlugins(1);
    game.Install(plugins);
    env.StoreGame(game);
    env.dialogs.Expect(DialogStep::OkCancel("确定卸载插件 [插件1]  吗？", true))
        .Expect(DialogStep::Message("卸载完成！"));
    MainWindow window(env.Ports());
    window.show();
    QVERIFY(ShowInstalledList(window));
    // Takes the lock that the uninstall needs. The layout is made with version "0", so this relies
    // on the register folder being the same for that version as for the game's own.
    testing::LockHolder other(LayoutOf(game.Path(), "0").RegisterFolder());
    // Without the lock really held the uninstall would not have to wait, and the test would show
    // nothing.
    QCOMPARE(other.state(), FolderLock::State::kHeld);
    bool splash_during_wait = false;
    // Set before the click, because the uninstall waits inside the click. If that wait did not
    // handle events, the timer could not fire and the lock would not be released during it.
    QTimer::singleShot(200, [&] {
      splash_during_wait = SplashVisible();
      other.Release();
    });

    Button(window, "按钮_卸载1")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.Installed()->RunningBuilds(), 0, kTimeoutMs);
    QVERIFY(splash_during_wait);
    QVERIFY(!PathExists(game.ModsFile(plugins[0].files[0])));
    QVERIFY(ReadRegisterRecords(game.Register()).empty());
    ExpectAllAnswered(env.dialogs);
  }

  void CancelledUninstallChangesNothing() {
    Env env;
    const testing::GameFolder game;
    const std::vector<testing::InstalledPlugin> plugins = testing::NumberedPlugins(1);
    game.Install(plugins);
    env.StoreGame(game);
    // The whole register is read before the click, so that even a rewrite with the same records
    // but other bytes would be noticed.
    const std::optional<std::string> before = ReadWholeFile(game.Register());
    env.dialogs.Expect(DialogStep::OkCancel("确定卸载插件 [插件1]  吗？", false));
    MainWindow window(env.Ports());
    window.show();
    QVERIFY(ShowInstalledList(window));

    Button(window, "按钮_卸载1")->click();
    // Checked without waiting: after Cancel no splash may come up, and no rebuild may have been
    // started.
    QVERIFY(!SplashVisible());
    QCOMPARE(window.Installed()->RunningBuilds(), 0);
    QVERIFY(PathExists(game.ModsFile(plugins[0].files[0])));
    QVERIFY(ReadWholeFile(game.Register()) == before);
    ExpectAllAnswered(env.dialogs);
  }

  void LaunchOpensTheLauncherAndMinimises() {
    Env env;
    const testing::GameFolder game;
    WriteFileReplacing(game.Path() + "\\wotlauncher.exe", "MZ");
    // Stored with a trailing separator, as typed: joined as it stands.
    env.settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, game.Path() + "\\");
    MainWindow window(env.Ports());
    window.show();
    Button(window, "按钮_启动盒子")->click();
    // The expected path has two separators: the one stored by the player and the one added before
    // the file name.
    QCOMPARE(env.shell.opened, std::vector<std::string>{game.Path() + "\\\\wotlauncher.exe"});
    // The minimising follows the click with some delay, so it is waited for.
    QTRY_VERIFY(window.isMinimized());
    ExpectAllAnswered(env.dialogs);
  }

  // A folder without the launcher is said to be one, and the window stays as it is.
  void LaunchWithoutTheLauncherSaysSo() {
    Env env;
    const testing::GameFolder game;
    env.StoreGame(game);
    // The path as the platform writes it.
    env.dialogs.Expect(DialogStep::Message("未找到游戏启动程序：" +
                                           (NativePath(game.Path()) / "wotlauncher.exe").string()));
    MainWindow window(env.Ports());
    window.show();
    Button(window, "按钮_启动盒子")->click();
    QVERIFY(env.shell.opened.empty());
    // Since minimising comes after the click, an immediate check would pass too early; the pause
    // gives it time to happen if it is going to.
    QTest::qWait(50);
    QVERIFY(!window.isMinimized());
    ExpectAllAnswered(env.dialogs);
  }

  void LaunchWithoutGameDirectoryAsksThenLaunches() {
    Env env;
    const testing::GameFolder game;
    WriteFileReplacing(game.Path() + "\\wotlauncher.exe", "MZ");
    // The path typed into the second dialog is stored and then used for the same click, so the
    // player does not have to press the button again.
    env.dialogs
        .Expect(DialogStep::OkCancel("检测到未设置 坦克世界游戏 路径，是否现在开始设置？", true))
        .Expect(DialogStep::Input("", game.Path()));
    MainWindow window(env.Ports());
    window.show();
    Button(window, "按钮_启动盒子")->click();
    QCOMPARE(env.shell.opened, std::vector<std::string>{game.Path() + "\\wotlauncher.exe"});
    QCOMPARE(env.settings.ReadSetting(keys::kSectionSettings, keys::kGamePath), game.Path());
    ExpectAllAnswered(env.dialogs);
  }

  // After the launcher, the memory optimiser starts when the memory box shows start type 1 and a
  // ticked box at that moment, whatever is stored.
  void LaunchStartsTheOptimiserAsTheMemoryBoxShows_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("start_type");
    QTest::addColumn<bool>("started");
    // Start type 1 with the box ticked is the one combination that starts the optimiser at launch;
    // types 0 and 2 do not, even when ticked.
    QTest::newRow("with_game") << true << 1 << true;
    QTest::newRow("with_game_cleared") << false << 1 << false;
    QTest::newRow("with_manager") << true << 0 << false;
    QTest::newRow("by_hand") << true << 2 << false;
  }
  void LaunchStartsTheOptimiserAsTheMemoryBoxShows() {
    QFETCH(bool, ticked);
    QFETCH(int, start_type);
    QFETCH(bool, started);
    Env env;
    const testing::GameFolder game;
    WriteFileReplacing(game.Path() + "\\wotlauncher.exe", "MZ");
    env.StoreGame(game);
    MainWindow window(env.Ports());
    window.show();
    // Set on the widgets after the window was made and not saved, so the result shows that the
    // launch reads the box and not the settings.
    Find<QCheckBox>(window, "选择框_启动内存优化工具")->setChecked(ticked);
    Find<QComboBox>(window, "组合框_优化工具启动类型")->setCurrentIndex(start_type);
    Button(window, "按钮_启动盒子")->click();
    std::vector<std::string> opened{game.Path() + "\\wotlauncher.exe"};
    // Expected after the launcher and taken from the run directory, not from the game folder.
    if (started) opened.push_back(env.folder.ansi() + "\\wot.exe");
    QCOMPARE(env.shell.opened, opened);
    ExpectAllAnswered(env.dialogs);
  }

  // The memory box sits below the About texts and clear of them.
  void AboutPageHoldsTheMemoryBox() {
    Env env;
    MainWindow window(env.Ports());
    window.show();
    window.PageControl()->setCurrentIndex(6);
    auto* box = Find<QFrame>(window, "外形框1");
    QVERIFY(box->isVisible());
    QCOMPARE(box->geometry(), QRect(40, 392, 688, 40));
    // Direct children only: geometry() is relative to the parent, so rectangles can be compared
    // between siblings but not with deeper widgets.
    for (QWidget* other : box->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other != box)
        QVERIFY2(!other->geometry().intersects(box->geometry()), qPrintable(other->objectName()));
    }
    QVERIFY(SaveScreenshot(window, qEnvironmentVariable("ABOUT_SCREENSHOT")));
  }

  void SaveWritesTheTextAsTyped() {
    Env env;
    env.dialogs.Expect(DialogStep::Message("保存正常！"));
    MainWindow window(env.Ports());
    window.show();
    // The text has a space, non-ASCII characters and a trailing separator, and has to be stored
    // with none of them trimmed or changed.
    Find<QLineEdit>(window, "编辑框_游戏路径")->setText(QStringLiteral("E:\\坦克 世界\\"));
    Button(window, "按钮_保存配置")->click();
    QCOMPARE(env.settings.ReadSetting(keys::kSectionSettings, keys::kGamePath),
             Ansi("E:\\坦克 世界\\"));
    ExpectAllAnswered(env.dialogs);
  }

  void SaveThatFailsSaysSo() {
    Env env;
    // The folder "missing" is not created, so a settings file inside it cannot be written.
    Settings unwritable(env.folder.ansi() + "\\missing\\" + Ansi("配置.ini"));
    env.dialogs.Expect(
        DialogStep::Message("保存失败：无法写入配置文件 " + AnsiToUtf8(unwritable.FilePath())));
    ManagerPorts ports = env.Ports();
    // The ports are listed afresh with the unwritable settings in place of the Env's; the others
    // are taken over, so the failed write is the one difference from an ordinary window.
    MainWindow window({.settings = unwritable,
                       .dialogs = ports.dialogs,
                       .shell = ports.shell,
                       .shortcut_folder = ports.shortcut_folder,
                       .run_directory = ports.run_directory,
                       .work_folder = ports.work_folder,
                       .downloader = ports.downloader,
                       .memory = ports.memory,
                       .processes = ports.processes,
                       .association = ports.association});
    window.show();
    Button(window, "按钮_保存配置")->click();
    ExpectAllAnswered(env.dialogs);
  }

  void AboutLinksOpenTheMakersAddresses() {
    Env env("http://127.0.0.1:8351");
    MainWindow window(env.Ports());
    window.show();
    window.PageControl()->setCurrentIndex(6);
    auto* home = Find<QLabel>(window, "标签2");
    QCOMPARE(home->text(), QStringLiteral("127.0.0.1:8351"));
    // The thread link is clicked before the home link, and the recorder keeps that order.
    QTest::mouseClick(Find<QLabel>(window, "标签8"), Qt::LeftButton);
    QTest::mouseClick(home, Qt::LeftButton);
    QCOMPARE(env.shell.opened,
             (std::vector<std::string>{
                 "http://127.0.0.1:8351/forum.php?mod=viewthread&tid=86&extra=page%3D1",
                 "http://127.0.0.1:8351/"}));
    QCOMPARE(Find<QLabel>(window, "标签4")->text(), QStringLiteral("版本：V1.6.0.0 测试"));
  }

  // The page names the settings file in use, in the system's own form.
  void AboutNamesTheSettingsFile() {
    Env env;
    MainWindow window(env.Ports());
    window.show();
    window.PageControl()->setCurrentIndex(6);
    auto* label = Find<QLabel>(window, "标签_配置文件");
    // The stored path is ANSI with "\" separators. It goes to the platform's form and back to ANSI
    // before it becomes UTF-8 for the label.
    const QString path =
        QString::fromStdString(AnsiToUtf8(AnsiPath(NativePath(env.settings.FilePath()))));
    QCOMPARE(label->toolTip(), path);
    // The label may be shortened to fit, so its two ends are checked: the root at the start and
    // the file name at the end must survive. The tooltip has the path in full.
    QVERIFY2(label->text().startsWith(QStringLiteral("配置文件：/")), qPrintable(label->text()));
    QVERIFY2(label->text().endsWith(QStringLiteral("配置.ini")), qPrintable(label->text()));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
  }

  void ClosingRemovesTheDownloadCache() {
    Env env;
    env.folder.WriteFile("tmp/part/a.zip", "zip");
    { MainWindow window(env.Ports()); }
    QVERIFY(!PathExists(env.folder.ansi() + "\\tmp"));
    // The cache and the settings share one folder, so the removal has to stop at "tmp".
    QVERIFY(PathExists(env.settings.FilePath()));
  }

  // A link that a page opens in a window of its own must not keep the program running once the
  // main window is closed.
  void ClosingTheMainWindowClosesTheSeparateBrowserWindows() {
    Env env;
    MainWindow window(env.Ports());
    window.show();
    // QPointer turns null when its object is deleted, so the test can watch the window go without
    // touching freed memory.
    const QPointer<SeparateBrowserWindow> separate =
        SeparateBrowserWindow::Open(QWebEngineProfile::defaultProfile());
    window.close();
    // Deletion may be left to the event loop, so it is waited for after the close.
    QTRY_VERIFY_WITH_TIMEOUT(separate.isNull(), kTimeoutMs);
  }

  void BrowserPagesLoadTheSites() {
    const testing::NginxServer server;
    QVERIFY2(server.Started(), server.ErrorLog().c_str());
    Env env(server.BaseUrl());
    MainWindow window(env.Ports());
    // Two of the pages come from the maker's site and two from the address with "/box", the two
    // settings that Env derives from the server's address.
    const struct {
      const char* view;
      const char* path;
      const char* title;
    } pages[] = {
        {"超文本浏览框_非常dizez", "/a/index1.asp", "dizez 插件站 - 插件目录"},
        {"超文本浏览框_多玩坦克世界盒子", "/box/pluginIndex.php", "坦克盒子 - 插件中心"},
        {"超文本浏览框_战绩查询", "/box/playerSearch.php", "坦克盒子 - 战绩查询"},
        {"超文本浏览框_非常dizez1", "/b/index1.asp", "dizez 插件站 - 留言板"},
    };
    // Held by pointer because a QSignalSpy can be neither copied nor moved. They are attached
    // before the event loop runs, so that no loadFinished is missed.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const auto& page : pages) {
      spies.push_back(std::make_unique<QSignalSpy>(Find<QWebEngineView>(window, page.view),
                                                   &QWebEngineView::loadFinished));
    }
    window.show();
    for (std::size_t i = 0; i < spies.size(); ++i) {
      auto* view = Find<QWebEngineView>(window, pages[i].view);
      // The views load side by side; a page that ended earlier has its signal recorded already,
      // and the wait returns at once.
      QTRY_VERIFY_WITH_TIMEOUT(!spies[i]->isEmpty(), kTimeoutMs);
      // The first signal's argument tells whether the load succeeded; its arrival alone would also
      // fit a failed load.
      QVERIFY(spies[i]->first().first().toBool());
      QCOMPARE(view->url().toString(), QString::fromStdString(server.BaseUrl() + pages[i].path));
      QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString::fromUtf8(pages[i].title), kTimeoutMs);
      // The site fills its frame.
      window.PageControl()->setCurrentWidget(view->parentWidget());
      // The page has to be current for this, as the layout of a hidden page need not be up to
      // date.
      QCOMPARE(view->size(), window.PageControl()->currentWidget()->size());
    }
  }
};

}  // namespace hangar

int main(int argc, char** argv) {
  // Qt WebEngine needs shared OpenGL contexts, and the attribute has to be set before the
  // application object is made.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  hangar::SetUpApplication(app);
  // The documentation's pictures show the program's own look.
  for (const char* shot : {"MANAGE_SCREENSHOT", "ERROR_PAGE_SCREENSHOT", "ABOUT_SCREENSHOT",
                           "DAMAGE_SCREENSHOT", "SWITCHED_OFF_SCREENSHOT"}) {
    if (qEnvironmentVariableIsSet(shot)) {
      // Applied once for the whole run if at least one of the variables is set, hence the break;
      // an ordinary run goes without it.
      hangar::ApplyHangarLook(app);
      break;
    }
  }
  hangar::MainWindowTest test;
  // Qt Test's result becomes the exit code: 0 when no test failed.
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
