#include "manager/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "config/setting_keys.h"
#include "config/sites.h"
#include "downloader/cache_folder.h"
#include "downloader/link_capture_page.h"
#include "downloader/separate_browser_window.h"
#include "manager/installed/version_migration_offer.h"
#include "manager/load_failure_page.h"
#include "manager/services/text_fetch_with_events.h"
#include "net/game_version.h"
#include "platform/file_ops.h"
#include "platform/special_folders.h"
#include "plugins/game_directory.h"
#include "ui/qt_text.h"
#include "ui/silent_web_page.h"
#include "ui/ui_thread.h"
#include "ui/wait_with_events.h"

namespace hangar {

namespace {

constexpr QSize kSplashSize(499, 248);
constexpr qint64 kSplashMs = 1000;
constexpr int kAboutPage = 6;

// A page of the page control that a browser fills: a smaller one would leave a bare strip of the
// frame beside the site. The browser gets its web page in LoadBrowserPage.
QWebEngineView* AddBrowserTab(QTabWidget* pages, const QString& caption, const char* view_name) {
  auto* page = new QWidget;
  auto* view = new QWebEngineView(page);
  view->setObjectName(QString::fromUtf8(view_name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  pages->addTab(page, caption);
  return view;
}

// Returns the web page, whose handlers may be set until the event loop runs again.
template <typename WebPage>
WebPage* LoadBrowserPage(QWebEngineView* view, const std::string& address) {
  auto* web_page = new WebPage(view);
  view->setPage(web_page);
  ShowLoadFailuresOurWay(view);
  view->load(QUrl(ToQString(address)));
  return web_page;
}

}  // namespace

MainWindow::MainWindow(ManagerPorts ports, QWidget* parent)
    : QWidget(parent),
      ports_(std::move(ports)),
      page_control_(new QTabWidget(this)),
      launcher_(
          ports_.settings, ports_.dialogs, ports_.shell, ports_.shortcut_folder,
          [this] { showMinimized(); }, [this] { memory_box_->StartOptimiserWithGame(); }),
      uninstaller_(ports_.settings, ports_.dialogs,
                   {.open_splash = [this] { OpenSplash(); },
                    .close_splash = [this] { CloseSplash(); },
                    .rebuild = [this] { Rebuild(); }},
                   [](const GameLayout& layout, std::string_view install_time) {
                     return UninstallPlugin(layout, install_time, RegisterWaitOnUiThread());
                   }),
      switcher_(ports_.settings, ports_.dialogs,
                {.open_splash = [this] { OpenSplash(); },
                 .close_splash = [this] { CloseSplash(); },
                 .rebuild = [this] { Rebuild(); }},
                {.disable =
                     [](const GameLayout& layout, std::string_view install_time) {
                       return DisablePlugin(layout, install_time, RegisterWaitOnUiThread());
                     },
                 .enable =
                     [](const GameLayout& layout, std::string_view install_time,
                        const OverwriteQuestion& may_overwrite) {
                       return EnablePlugin(layout, install_time, may_overwrite, TempFolder(),
                                           RegisterWaitOnUiThread());
                     },
                 .remove =
                     [](const GameLayout& layout, std::string_view install_time) {
                       return RemoveDisabledPlugin(layout, install_time, RegisterWaitOnUiThread());
                     }}),
      // The capture runs inside the browser's event, which must return before a modal window
      // opens.
      capture_(ports_.downloader,
               [this] { QTimer::singleShot(0, this, &MainWindow::OpenDownloadWindow); }) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QStringLiteral("坦克世界插件管家 —— 装得轻松，卸得干净"));
  setFixedSize(971, 551);
  page_control_->setObjectName(QStringLiteral("选择夹1"));
  page_control_->setGeometry(160, 0, 799, 544);
  // The buttons on the left are the way between the pages: a tab header would bypass what they
  // do, such as building the list of "管理".
  page_control_->tabBar()->hide();
  AddPages();
  AddButtons();
  // The game path box shows what is stored whenever its page comes up: a folder that discovery
  // stored meanwhile must not be saved over by the old text.
  connect(page_control_, &QTabWidget::currentChanged, this, [this](int index) {
    if (page_control_->widget(index) == settings_page_) ShowStoredGamePath();
  });
}

MainWindow::~MainWindow() {
  delete splash_.data();
  // A running download holds its file open in the folder, which could then not be removed.
  if (ports_.downloader.download.Running()) ports_.downloader.download.StopTask();
  // An unknown folder must not turn into the system's own "\tmp".
  if (!ports_.work_folder.empty()) DeleteTree(CacheFolder(ports_.work_folder));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (notice_) notice_->close();
  // Browser windows that pages opened would keep the program running, and the download cache
  // with it.
  SeparateBrowserWindow::CloseAll();
  QWidget::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LoadBrowserPages();
}

void MainWindow::AddPages() {
  const std::string maker = MakerSite(ports_.settings);
  catalogue_ = AddBrowserTab(page_control_, QStringLiteral("dizez"), "超文本浏览框_非常dizez");
  box_plugins_ =
      AddBrowserTab(page_control_, QStringLiteral("多玩坦克世界"), "超文本浏览框_多玩坦克世界盒子");
  player_search_ =
      AddBrowserTab(page_control_, QStringLiteral("战绩查询"), "超文本浏览框_战绩查询");

  installed_page_ = new InstalledPage(ports_.settings, ports_.dialogs);
  page_control_->addTab(installed_page_, QStringLiteral("管理"));
  // As soon as the list shows, and whenever a build ends: one that ends early (no game folder, no
  // register) shows no list, and the splash of an uninstall must go all the same.
  connect(installed_page_, &InstalledPage::ListShown, this, &MainWindow::CloseSplash);
  connect(installed_page_, &InstalledPage::BuildEnded, this, &MainWindow::CloseSplash);
  connect(installed_page_, &InstalledPage::UninstallRequested, this, &MainWindow::UninstallShown);
  connect(installed_page_, &InstalledPage::SwitchOffRequested, this,
          [this](int k) { SwitchShown(k, false); });
  connect(installed_page_, &InstalledPage::SwitchOnRequested, this,
          [this](int k) { SwitchShown(k, true); });

  settings_page_ = new SettingsPage(ports_.settings, ports_.dialogs, ports_.association);
  page_control_->addTab(settings_page_, QStringLiteral("设置"));

  message_board_ =
      AddBrowserTab(page_control_, QStringLiteral("留言板"), "超文本浏览框_非常dizez1");
  auto* about_page = new AboutPage(ports_.shell, maker, ports_.settings.FilePath());
  page_control_->addTab(about_page, QStringLiteral("关于"));
  update_status_ = new UpdateStatusLabel(ports_.dialogs, ports_.shell, maker, about_page);
  update_status_->setGeometry(320, 276, 328, 32);
  memory_box_ = new MemoryBox({.settings = ports_.settings,
                               .dialogs = ports_.dialogs,
                               .shell = ports_.shell,
                               .memory = ports_.memory,
                               .processes = ports_.processes,
                               .work_folder = ports_.work_folder},
                              about_page);
  memory_box_->move(40, 392);
}

void MainWindow::LoadBrowserPages() {
  if (browser_pages_loaded_) return;
  browser_pages_loaded_ = true;
  const std::string maker = MakerSite(ports_.settings);
  const std::string box = BoxSite(ports_.settings);
  LoadBrowserPage<LinkCapturePage>(catalogue_, maker + "/a/index1.asp")
      ->CaptureNewWindows([this](std::string_view status_text) {
        return capture_.CaptureFromCatalogue(status_text);
      });
  LoadBrowserPage<LinkCapturePage>(box_plugins_, box + "/pluginIndex.php")
      ->CaptureNavigations([this](std::string_view status_text) {
        return capture_.CaptureFromCompanionBox(status_text);
      });
  LoadBrowserPage<SilentWebPage>(player_search_, box + "/playerSearch.php");
  LoadBrowserPage<SilentWebPage>(message_board_, maker + "/b/index1.asp");
}

void MainWindow::AddButtons() {
  struct Button {
    const char* name;
    QString text;
    int page;  // -1: not a plain page switch
  };
  const Button buttons[] = {
      {"按钮_非常dizez", QStringLiteral("dizez"), 0},
      {"按钮_盒子的插件", QStringLiteral("盒子的插件"), 1},
      {"按钮_战绩查询", QStringLiteral("战绩查询"), 2},
      {"按钮_管理", QStringLiteral("管理"), -1},
      {"按钮_设置", QStringLiteral("设置"), 4},
      {"按钮_留言板", QStringLiteral("留言板"), 5},
      {"按钮_关于", QStringLiteral("关于"), kAboutPage},
  };
  int top = 8;
  for (const Button& button : buttons) {
    auto* widget = new QPushButton(button.text, this);
    widget->setObjectName(QString::fromUtf8(button.name));
    widget->setGeometry(8, top, 144, 40);
    top += 56;
    if (button.page == kAboutPage) about_button_ = widget;
    if (button.page < 0) {
      connect(widget, &QPushButton::clicked, this, &MainWindow::OpenManagement);
    } else {
      connect(widget, &QPushButton::clicked, this,
              [this, page = button.page] { page_control_->setCurrentIndex(page); });
    }
  }
  auto* launch = new QPushButton(QStringLiteral("启动游戏"), this);
  launch->setObjectName(QStringLiteral("按钮_启动盒子"));
  launch->setGeometry(8, 408, 144, 96);
  connect(launch, &QPushButton::clicked, this, [this] {
    launcher_.LaunchGame();
    ShowStoredGamePath();
  });
}

void MainWindow::Start() {
  // A run that was killed left its download cache; a package there is whole, a download that
  // was not finished is not.
  if (!ports_.work_folder.empty()) RemoveUnfinishedDownloads(ports_.work_folder);
  // Before the splash and the announcement exist, so that they too are drawn with it.
  if (ports_.attach_skin) ports_.attach_skin();
  OpenSplash();
  // The splash stays up for a second in all: what the start-up does is done while it shows.
  QElapsedTimer splash_shown;
  splash_shown.start();
  hide();
  page_control_->setCurrentIndex(kAboutPage);
  // The keyboard starts where the player is: on the button of the page shown.
  about_button_->setFocus();
  // The sites load from the splash's start on, so that their pages are drawn by the time the
  // window shows.
  LoadBrowserPages();
  LoadNotice();
  memory_box_->SetMemoryBarRange();
  settings_page_->ShowInstallerProgram(ports_.run_directory);
  ShowStoredGamePath();
  StartGameVersionFetch();
  memory_box_->RestoreOptimiserChoice();
  update_status_->RunUpdateCheck();
  // Its messages come while only the splash is up.
  settings_page_->RepairAssociationOnFirstStart();
  if (splash_) {
    WaitWithEvents(static_cast<int>(std::max<qint64>(0, kSplashMs - splash_shown.elapsed())));
    CloseSplash();
  }
  show();
  if (notice_) {
    notice_->show();
    notice_->raise();
    notice_->activateWindow();
  }
}

void MainWindow::LoadNotice() {
  // Without owner, so that it comes and goes on its own; the window deletes it when it goes.
  auto* notice = new NoticeWindow(ports_.settings, MakerSite(ports_.settings), FetchTextWithEvents);
  notice->setAttribute(Qt::WA_DeleteOnClose);
  if (notice->LoadAnnouncement()) {
    notice_ = notice;
  } else {
    delete notice;
  }
}

void MainWindow::OpenManagement() {
  page_control_->setCurrentIndex(3);
  if (ports_.settings.ReadSetting(keys::kSectionSettings, keys::kGamePath).empty()) {
    const DiscoveryOutcome outcome =
        FindGameDirectory(ports_.settings, ports_.dialogs, ports_.shortcut_folder());
    ShowStoredGamePath();
    if (outcome == DiscoveryOutcome::kDeclined) page_control_->setCurrentIndex(4);
  }
  Rebuild();
}

void MainWindow::ShowStoredGamePath() {
  settings_page_->SetGamePath(ports_.settings.ReadSetting(keys::kSectionSettings, keys::kGamePath));
}

void MainWindow::OpenSplash() {
  if (!splash_) splash_ = new SplashWindow(kSplashSize);
  splash_->show();
}

void MainWindow::CloseSplash() {
  if (!splash_) return;
  splash_->close();
  splash_ = nullptr;
}

void MainWindow::Rebuild() {
  installed_page_->EnablePageButtons();
  installed_page_->BuildInstalledList();
}

std::optional<PluginRecord> MainWindow::ShownEntry(int k) const {
  const std::vector<PluginRecord>& shown = installed_page_->Model().Shown();
  if (k < 1 || static_cast<std::size_t>(k) > shown.size()) return std::nullopt;
  // A copy: the dialogs of an operation let events run, and a build may replace the list.
  return shown[static_cast<std::size_t>(k - 1)];
}

void MainWindow::UninstallShown(int k) {
  const std::optional<PluginRecord> entry = ShownEntry(k);
  if (!entry) return;
  if (entry->switched_off) {
    switcher_.RemoveSwitchedOff(entry->name, entry->install_time);
  } else {
    uninstaller_.UninstallSlot(entry->name, entry->install_time);
  }
}

void MainWindow::SwitchShown(int k, bool on) {
  const std::optional<PluginRecord> entry = ShownEntry(k);
  if (!entry || entry->switched_off != on) return;
  if (on) {
    switcher_.SwitchOn(entry->install_time);
  } else {
    switcher_.SwitchOff(entry->install_time);
  }
}

void MainWindow::StartGameVersionFetch() {
  work_.Run([settings = ports_.settings, maker = MakerSite(ports_.settings),
             window = QPointer<MainWindow>(this)](std::stop_token) mutable {
    const std::optional<GameVersionChange> change = FetchGameVersion(settings, maker);
    if (!change) return;
    PostToUi(qApp, [window = std::move(window), change = *change] {
      if (window) window->OfferMigration(change);
    });
  });
}

void MainWindow::OfferMigration(const GameVersionChange& change) {
  const bool moved =
      hangar::OfferMigration(ports_.settings, ports_.dialogs, change, RegisterWaitOnUiThread());
  if (moved && page_control_->currentWidget() == installed_page_) Rebuild();
}

void MainWindow::OpenDownloadWindow() {
  // A second request that came before the first window opened is the same click.
  if (download_window_ && download_window_->isVisible()) return;
  download_window_ = DownloadWindow::Open({.state = ports_.downloader,
                                           .settings = ports_.settings,
                                           .dialogs = ports_.dialogs,
                                           .shell = ports_.shell,
                                           .association = ports_.association,
                                           .work_folder = ports_.work_folder},
                                          this);
}

}  // namespace hangar
