// The downloader's windows as a player meets them, on the offscreen platform with the real web
// engine and the real download component against the demo site: a click in a catalogue, a
// click in the download site's strip, the download, the completion and the files window.
// With HANGAR_DOC_SCREENSHOTS set to a folder, the pictures of the windows are saved there.
//
// Mouse events go in through the window system's entry, to the window of the widget: without
// this, QTest moves the pointer with QCursor::setPos, and the offscreen platform hands the move
// to whichever window lies under that point, here the main window behind the download window.
#define QTEST_QPA_MOUSE_HANDLING
#include "downloader/download_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>
#include <memory>

#include "config/setting_keys.h"
#include "downloader/files_window.h"
#include "downloader/link_capture_page.h"
#include "downloader/separate_browser_window.h"
#include "manager/main_window.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "support/all_answered.h"
#include "support/fake_memory_status.h"
#include "support/fault_server.h"
#include "support/nginx_server.h"
#include "support/recording_association.h"
#include "support/recording_processes.h"
#include "support/recording_shell.h"
#include "support/screenshot.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/window_find.h"
#include "ui/hangar_look.h"
#include "ui/qt_text.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::DocScreenshot;
using testing::ExpectAllAnswered;
using testing::SaveScreenshot;

constexpr int kTimeoutMs = 30000;
// The web engine shows a new page some frames after it has loaded; only the pictures wait for
// them.
constexpr int kFramesMs = 500;

// The main window's ports with the sites on the tests' own copy of the demo site; the download
// host may be another server.
struct Env {
  explicit Env(const std::string& site, const std::string& download_host = {}) {
    settings.WriteSetting(keys::kSectionSites, keys::kMakerSite, site);
    settings.WriteSetting(keys::kSectionSites, keys::kBoxSite, site + "/box");
    settings.WriteSetting(keys::kSectionSites, keys::kDownloadSite,
                          download_host.empty() ? site + "/dl" : download_host);
  }
  ManagerPorts Ports() {
    return {.settings = settings,
            .dialogs = dialogs,
            .shell = shell,
            .shortcut_folder = [] { return std::string(); },
            .run_directory = run.ansi(),
            .work_folder = run.ansi(),
            .downloader = downloader,
            .memory = memory,
            .processes = processes,
            .association = association};
  }
  std::string Cache() const { return run.ansi() + "\\tmp"; }

  testing::TempFolder run;
  Settings settings{run.ansi() + "\\" + Ansi("配置.ini")};
  testing::ScriptedDialogs dialogs;
  testing::RecordingShell shell;
  DownloaderState downloader;
  testing::FakeMemoryStatus memory;
  testing::RecordingProcesses processes;
  testing::RecordingAssociation association;
};

using testing::Find;

QString Text(const QWidget& window, const char* name) { return Find<QLabel>(window, name)->text(); }

template <typename Window>
Window* OpenWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<Window*>(widget);
    if (window != nullptr && window->isVisible()) return window;
  }
  return nullptr;
}

LinkCapturePage* CapturePage(QWebEngineView* view) {
  return qobject_cast<LinkCapturePage*>(view->page());
}

// Runs the event loop until `done` holds; false when the time ran out first. Unlike
// QTest::qWaitFor, which sleeps between its rounds of events, this keeps the web engine's
// work flowing. Like it, it deletes what was deleted later: a nested loop would not.
template <typename Condition>
bool WaitFor(Condition done, int timeout_ms = kTimeoutMs) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
  check.start(10);
  if (!done()) loop.exec();
  return done();
}

// Runs `script` in the page and gives its result.
QVariant RunScript(QWebEngineView* view, const QString& script) {
  QVariant result;
  bool done = false;
  view->page()->runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  if (!WaitFor([&] { return done; })) qFatal("no answer from the page");
  return result;
}

// The centre of the `index`th element that `selector` finds, in the view's coordinates, once
// the page has laid it out.
QPoint ElementCentre(QWebEngineView* view, const QString& selector, int index) {
  const QString script =
      QStringLiteral(
          "(() => { const e = document.querySelectorAll('%1')[%2]; if (!e) return null;"
          " const r = e.getBoundingClientRect(); return [r.x + r.width / 2,"
          " r.y + r.height / 2]; })()")
          .arg(selector)
          .arg(index);
  QVariantList centre;
  if (!WaitFor([&] { return (centre = RunScript(view, script).toList()).size() == 2; })) {
    qFatal("no element %s", qPrintable(selector));
  }
  return QPoint(centre[0].toInt(), centre[1].toInt());
}

// QTRY_VERIFY and QTRY_COMPARE on WaitFor.
#define WAIT_VERIFY(condition) QVERIFY(WaitFor([&] { return static_cast<bool>(condition); }))
#define WAIT_COMPARE(actual, expected)                     \
  do {                                                     \
    (void)WaitFor([&] { return (actual) == (expected); }); \
    QCOMPARE(actual, expected);                            \
  } while (false)

// Waits until the browser shows `address`, loaded.
bool WaitForLoad(QWebEngineView* view, const std::string& address) {
  return WaitFor(
      [&] { return view->url() == QUrl(ToQString(address)) && !view->page()->isLoading(); });
}

// What a player does: the pointer goes over the link, the browser reports its address, then the
// click. The address the browser reports must be `address`.
bool HoverAndClick(QWebEngineView* view, QPoint at, const std::string& address) {
  QWidget* surface = view->focusProxy();
  // A page that has only just loaded may not take the first move yet: the pointer keeps moving
  // over the link, as a player's does, until the browser reports it.
  int moves = 0;
  const bool hovered = WaitFor([&] {
    QTest::mouseMove(surface, at + QPoint(moves++ % 2, 0));
    return CapturePage(view)->StatusText() == address;
  });
  if (!hovered) {
    qWarning("hovered: %s", CapturePage(view)->StatusText().c_str());
    return false;
  }
  QTest::mouseClick(surface, Qt::LeftButton, {}, at);
  return true;
}

QStringList ListedNames(const QTreeWidget& list) {
  QStringList names;
  for (int row = 0; row < list.topLevelItemCount(); ++row) {
    names << list.topLevelItem(row)->text(0);
  }
  names.sort();
  return names;
}

}  // namespace

class DownloadWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The documentation's pictures show the program's own look.
    if (qEnvironmentVariableIsSet("HANGAR_DOC_SCREENSHOTS")) ApplyHangarLook(*qApp);
    QVERIFY2(nginx_.Started(), nginx_.ErrorLog().c_str());
    QVERIFY(slow_.Started());
  }

  void CatalogueClickDownloadsUnpacksListsAndOpens();
  void FiguresFollowTheDownloadAndTheCoverReturnsToChoosing();
  void FailedOrRetryingDownloadSaysSo_data();
  void FailedOrRetryingDownloadSaysSo();
  void StripLinkOffTheDownloadHostOpensItsOwnWindow();
  void CompanionBoxDownloadStartsWithItsButton();
  void LowerCaseDownloadPhpIsNotCaptured();
  void CatalogueWindowWithoutAddressSaysSo();

 private:
  // Opens the main window on `page` and waits for its web page at `address` (a path).
  std::unique_ptr<MainWindow> OpenMainWindow(Env& env, int page, const std::string& address);
  // Clicks the `index`th "下载" of the maker's catalogue and waits for the download window with
  // the download site's strip loaded.
  DownloadWindow* OpenFromCatalogue(const MainWindow& window, int index, const std::string& slug);
  // Clicks the first download button of the strip, which leads to `address`.
  void ClickStripLink(DownloadWindow* window, const std::string& address);
  // Opens the download window for the large sample and points the strip's first button at
  // `address` on the slow server, so that the download lasts long enough to watch.
  DownloadWindow* OpenWithSlowLink(Env& env, std::unique_ptr<MainWindow>& window,
                                   const std::string& address);

  testing::NginxServer nginx_;
  testing::FaultServer slow_;
};

std::unique_ptr<MainWindow> DownloadWindowTest::OpenMainWindow(Env& env, int page,
                                                               const std::string& address) {
  auto window = std::make_unique<MainWindow>(env.Ports());
  window->show();
  window->PageControl()->setCurrentIndex(page);
  auto* view = window->PageControl()->widget(page)->findChild<QWebEngineView*>();
  if (!WaitForLoad(view, nginx_.BaseUrl() + address)) qFatal("the catalogue did not load");
  return window;
}

DownloadWindow* DownloadWindowTest::OpenFromCatalogue(const MainWindow& window, int index,
                                                      const std::string& slug) {
  auto* view = Find<QWebEngineView>(window, "超文本浏览框_非常dizez");
  const std::string page = nginx_.BaseUrl() + "/dl/" + slug + ".html";
  if (!HoverAndClick(view, ElementCentre(view, QStringLiteral("a.get"), index), page)) {
    return nullptr;
  }
  if (!WaitFor([] { return OpenWindow<DownloadWindow>() != nullptr; })) {
    return nullptr;
  }
  DownloadWindow* download = OpenWindow<DownloadWindow>();
  auto* strip = Find<QWebEngineView>(*download, "超文本浏览框2");
  if (!WaitForLoad(strip, page)) return nullptr;
  return download;
}

void DownloadWindowTest::ClickStripLink(DownloadWindow* window, const std::string& address) {
  auto* strip = Find<QWebEngineView>(*window, "超文本浏览框2");
  // The first button of the strip: page x 16 to 504, y 567 to 611.
  QVERIFY(HoverAndClick(strip, QPoint(16 + 60, 567 + 22), address));
}

DownloadWindow* DownloadWindowTest::OpenWithSlowLink(Env& env, std::unique_ptr<MainWindow>& window,
                                                     const std::string& address) {
  window = OpenMainWindow(env, 0, "/a/index1.asp");
  DownloadWindow* download = OpenFromCatalogue(*window, 1, "hangar-night");
  if (download == nullptr) return nullptr;
  const QString script =
      QStringLiteral("document.querySelectorAll('.links a')[0].href = '%1'; true")
          .arg(ToQString(address));
  if (!RunScript(Find<QWebEngineView>(*download, "超文本浏览框2"), script).toBool()) return nullptr;
  return download;
}

void DownloadWindowTest::CatalogueClickDownloadsUnpacksListsAndOpens() {
  Env env(nginx_.BaseUrl());
  // Left by an earlier download: a folder is not listed, nor anything in it.
  QVERIFY(CreateFolders(env.Cache() + "\\Files\\old"));
  const std::unique_ptr<MainWindow> window = OpenMainWindow(env, 0, "/a/index1.asp");
  DownloadWindow* download = OpenFromCatalogue(*window, 1, "hangar-night");
  QVERIFY(download != nullptr);
  QCOMPARE(download->size(), QSize(714, 227));
  QVERIFY(download->isModal() || download->windowModality() != Qt::NonModal);
  QVERIFY(testing::ShowsNoTitle(*download));
  QCOMPARE(env.downloader.mode, DownloadMode::Catalogue);
  QVERIFY(Find<QWidget>(*download, "外形框1")->isVisible());
  QVERIFY(!Find<QWidget>(*download, "按钮_下载")->isVisible());
  QCOMPARE(Text(*download, "标签1"), QStringLiteral("----"));
  QVERIFY(SaveScreenshot(*download, DocScreenshot("download-strip.png"), kFramesMs));

  auto* bar = Find<QProgressBar>(*download, "进度条1");
  QList<int> bar_values;
  connect(bar, &QProgressBar::valueChanged, [&](int value) { bar_values << value; });
  ClickStripLink(download, nginx_.BaseUrl() + "/dl/hangar-night.zip");
  auto* cover = Find<QLabel>(*download, "标签_遮挡");
  WAIT_VERIFY(cover->isVisible());
  WAIT_COMPARE(cover->text(), QStringLiteral("下载完成！ 打开安装窗口.."));
  QCOMPARE(bar->value(), 100);
  QCOMPARE(bar_values.last(), 100);
  const QString size = QString::number(env.downloader.PackageSize());
  QCOMPARE(Text(*download, "标签2"), QStringLiteral("已下载：") + size);
  QCOMPARE(Text(*download, "标签3"), QStringLiteral("文件大小:") + size);
  QCOMPARE(Text(*download, "标签4"), QStringLiteral("下载进度：100%"));
  QVERIFY(SaveScreenshot(*download, DocScreenshot("download-complete.png"), kFramesMs));

  WAIT_VERIFY(OpenWindow<FilesWindow>() != nullptr);
  FilesWindow* files = OpenWindow<FilesWindow>();
  QCOMPARE(files->size(), QSize(683, 645));
  QVERIFY(testing::ShowsNoTitle(*files));
  QCOMPARE(files->focusWidget(), Find<QTreeWidget>(*files, "超级列表框1"));
  auto* list = Find<QTreeWidget>(*files, "超级列表框1");
  const QString package = QString::fromStdString(env.downloader.package_name) + ".zip";
  QCOMPARE(ListedNames(*list),
           (QStringList{package, QStringLiteral("夜色车库.wbp"), QStringLiteral("安装说明.txt")}));
  QVERIFY(SaveScreenshot(*files, DocScreenshot("files-window.png"), kFramesMs));

  // The first start associated the companion box's packages with the installer.
  env.association.opening["wbp"] = env.run.ansi() + "\\modsetup";
  QTreeWidgetItem* row = list->findItems(QStringLiteral("夜色车库.wbp"), Qt::MatchExactly)[0];
  // Shown as the platform writes paths; opened by its own bytes.
  QCOMPARE(row->text(1),
           QString::fromStdString((env.run.native() / "tmp" / "夜色车库.wbp").string()));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
  QCOMPARE(env.shell.opened, std::vector<std::string>{env.Cache() + "\\" + Ansi("夜色车库.wbp")});

  files->close();
  WAIT_COMPARE(cover->text(), QStringLiteral("已开始下载，点我重新获取下载地址..."));
  ExpectAllAnswered(env.dialogs);
}

void DownloadWindowTest::FiguresFollowTheDownloadAndTheCoverReturnsToChoosing() {
  Env env(nginx_.BaseUrl(), slow_.BaseUrl());
  std::unique_ptr<MainWindow> window;
  const std::string address = slow_.Url("ranges", 8000000, "rate=400000");
  DownloadWindow* download = OpenWithSlowLink(env, window, address);
  QVERIFY(download != nullptr);
  ClickStripLink(download, address);
  auto* cover = Find<QLabel>(*download, "标签_遮挡");
  WAIT_VERIFY(cover->isVisible());
  auto* strip = Find<QWebEngineView>(*download, "超文本浏览框2");
  WAIT_COMPARE(strip->url().toString(), QStringLiteral("about:blank"));

  auto* bar = Find<QProgressBar>(*download, "进度条1");
  // The component counts a byte once it is in the file, which it writes in blocks.
  WAIT_VERIFY(Text(*download, "标签2").mid(4).toLongLong() > 0);
  QVERIFY(Text(*download, "标签2").startsWith(QStringLiteral("已下载：")));
  QVERIFY(bar->value() > 0 && bar->value() < 100);
  const QString speed = Text(*download, "标签1");
  QVERIFY2(speed.startsWith(QStringLiteral("下载速度：")) && speed.mid(5).toLongLong() > 0,
           qPrintable(speed));
  QCOMPARE(Text(*download, "标签3"), QStringLiteral("文件大小:8000000"));
  QVERIFY(Text(*download, "标签4").startsWith(QStringLiteral("下载进度：")));
  QVERIFY(SaveScreenshot(*download, DocScreenshot("download-progress.png"), kFramesMs));

  QTest::mouseClick(cover, Qt::LeftButton);
  QVERIFY(!cover->isVisible());
  QVERIFY(Find<QWidget>(*download, "外形框1")->isVisible());
  QVERIFY(WaitForLoad(strip, nginx_.BaseUrl() + "/dl/hangar-night.html"));
  QVERIFY(env.downloader.download.Running());
  QVERIFY(Find<QTimer>(*download, "时钟1")->isActive());
  const int shown = bar->value();
  WAIT_VERIFY(bar->value() > shown);

  // Closing stops the poll, not the download.
  QSignalSpy destroyed(download, &QObject::destroyed);
  download->close();
  WAIT_COMPARE(destroyed.count(), 1);
  QVERIFY(env.downloader.download.Running());
}

void DownloadWindowTest::FailedOrRetryingDownloadSaysSo_data() {
  QTest::addColumn<QString>("behaviour");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("speed_label");
  QTest::newRow("missing") << "missing"
                           << "下载失败：HTTP 404"
                           << "----";
  QTest::newRow("retrying") << "error500"
                            << ""
                            << "重试中：1";
}

void DownloadWindowTest::FailedOrRetryingDownloadSaysSo() {
  QFETCH(QString, behaviour);
  QFETCH(QString, message);
  QFETCH(QString, speed_label);
  Env env(nginx_.BaseUrl(), slow_.BaseUrl());
  if (!message.isEmpty()) env.dialogs.Expect(DialogStep::Message(message.toStdString()));
  std::unique_ptr<MainWindow> window;
  const std::string address =
      slow_.Url(behaviour.toStdString(), 100000, std::string("k=") + QTest::currentDataTag());
  DownloadWindow* download = OpenWithSlowLink(env, window, address);
  QVERIFY(download != nullptr);
  ClickStripLink(download, address);
  auto* poll = Find<QTimer>(*download, "时钟1");
  if (!message.isEmpty()) {
    WAIT_VERIFY(env.dialogs.Done());
    QVERIFY(!poll->isActive());
    // The cover says so, and a click on it leads back to the download links.
    auto* cover = Find<ClickableLabel>(*download, "标签_遮挡");
    QVERIFY(cover->isVisible());
    QCOMPARE(cover->text(), QStringLiteral("下载失败，点我重新获取下载地址..."));
    QVERIFY(SaveScreenshot(*download, DocScreenshot("download-failed.png"), kFramesMs));
    QTest::mouseClick(cover, Qt::LeftButton);
    QVERIFY(!cover->isVisible());
    QVERIFY(Find<QWidget>(*download, "外形框1")->isVisible());
  } else {
    WAIT_COMPARE(Text(*download, "标签1"), speed_label);
    QVERIFY(poll->isActive());
  }
  download->close();
  ExpectAllAnswered(env.dialogs);
}

void DownloadWindowTest::StripLinkOffTheDownloadHostOpensItsOwnWindow() {
  Env env(nginx_.BaseUrl(), slow_.BaseUrl());
  std::unique_ptr<MainWindow> window;
  const std::string address = nginx_.BaseUrl() + "/a/index1.asp";
  DownloadWindow* download = OpenWithSlowLink(env, window, address);
  QVERIFY(download != nullptr);
  ClickStripLink(download, address);
  WAIT_VERIFY(OpenWindow<SeparateBrowserWindow>() != nullptr);
  SeparateBrowserWindow* browser = OpenWindow<SeparateBrowserWindow>();
  QVERIFY(WaitForLoad(browser, address));
  QVERIFY(!Find<QWidget>(*download, "标签_遮挡")->isVisible());
  QVERIFY(!Find<QTimer>(*download, "时钟1")->isActive());
  QCOMPARE(env.downloader.download_address, std::string());
  QSignalSpy destroyed(browser, &QObject::destroyed);
  browser->close();
  WAIT_COMPARE(destroyed.count(), 1);
  download->close();
}

void DownloadWindowTest::CompanionBoxDownloadStartsWithItsButton() {
  Env env(nginx_.BaseUrl());
  const std::unique_ptr<MainWindow> window = OpenMainWindow(env, 1, "/box/pluginIndex.php");
  auto* view = Find<QWebEngineView>(*window, "超文本浏览框_多玩坦克世界盒子");
  const std::string address = nginx_.BaseUrl() + "/box/Download.php?id=2";
  QVERIFY(HoverAndClick(view, ElementCentre(view, QStringLiteral("a.dl"), 1), address));
  WAIT_VERIFY(OpenWindow<DownloadWindow>() != nullptr);
  DownloadWindow* download = OpenWindow<DownloadWindow>();
  QCOMPARE(env.downloader.mode, DownloadMode::CompanionBox);
  auto* start = Find<QPushButton>(*download, "按钮_下载");
  QVERIFY(start->isVisible() && start->isEnabled());
  QCOMPARE(start->text(), QStringLiteral("开始下载"));
  QCOMPARE(download->focusWidget(), start);
  QVERIFY(!Find<QWidget>(*download, "外形框1")->isVisible());
  // The catalogue page stays where it was.
  QCOMPARE(view->url().toString(), ToQString(nginx_.BaseUrl() + "/box/pluginIndex.php"));

  QTest::mouseClick(start, Qt::LeftButton);
  WAIT_VERIFY(OpenWindow<FilesWindow>() != nullptr);
  QVERIFY(start->isVisible() && start->isEnabled());
  QVERIFY(!Find<QWidget>(*download, "标签_遮挡")->isVisible());
  const QString package = QString::fromStdString(env.downloader.package_name) + ".wbp";
  QCOMPARE(ListedNames(*Find<QTreeWidget>(*OpenWindow<FilesWindow>(), "超级列表框1")),
           QStringList{package});
  OpenWindow<FilesWindow>()->close();
  download->close();
  ExpectAllAnswered(env.dialogs);
}

void DownloadWindowTest::LowerCaseDownloadPhpIsNotCaptured() {
  Env env(nginx_.BaseUrl());
  const std::unique_ptr<MainWindow> window = OpenMainWindow(env, 1, "/box/pluginIndex.php");
  auto* view = Find<QWebEngineView>(*window, "超文本浏览框_多玩坦克世界盒子");
  // The demo site has no such link; the test gives the first one that address.
  QVERIFY(RunScript(view, QStringLiteral("const a = document.querySelectorAll('a.dl')[0];"
                                         "a.href = '/box/download.php?id=1'; a.id = 'lower'; true"))
              .toBool());
  const std::string address = nginx_.BaseUrl() + "/box/download.php?id=1";
  QVERIFY(HoverAndClick(view, ElementCentre(view, QStringLiteral("#lower"), 0), address));
  WAIT_COMPARE(view->url().toString(), ToQString(address));
  QVERIFY(OpenWindow<DownloadWindow>() == nullptr);
  QCOMPARE(env.downloader.companion_download_address, std::string());
}

void DownloadWindowTest::CatalogueWindowWithoutAddressSaysSo() {
  Env env(nginx_.BaseUrl());
  env.dialogs.Expect(DialogStep::Message("出错啦！"));
  const std::unique_ptr<MainWindow> window = OpenMainWindow(env, 0, "/a/index1.asp");
  // A script of the page asks for a window while the pointer is over no link.
  RunScript(Find<QWebEngineView>(*window, "超文本浏览框_非常dizez"),
            QStringLiteral("window.open('/dl/sight.html'); true"));
  WAIT_VERIFY(OpenWindow<DownloadWindow>() != nullptr);
  DownloadWindow* download = OpenWindow<DownloadWindow>();
  WAIT_VERIFY(env.dialogs.Done());
  QCOMPARE(env.downloader.catalogue_page_address, std::string());
  QVERIFY(!Find<QWidget>(*download, "外形框1")->isVisible());
  QVERIFY(!Find<QWidget>(*download, "按钮_下载")->isVisible());
  download->close();
  ExpectAllAnswered(env.dialogs);
}

}  // namespace hangar

QTEST_MAIN(hangar::DownloadWindowTest)
#include "download_window_test.moc"
