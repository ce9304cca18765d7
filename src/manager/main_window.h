// MainWindow of hangar: the column of buttons on the left and the page control `选择夹1`.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QWebEngineView>
#include <QWidget>
#include <optional>

#include "downloader/download_window.h"
#include "downloader/link_capture.h"
#include "manager/about/about_page.h"
#include "manager/about/memory_box.h"
#include "manager/about/update_status_label.h"
#include "manager/installed/installed_page.h"
#include "manager/installed/switch_controller.h"
#include "manager/installed/uninstall_controller.h"
#include "manager/manager_ports.h"
#include "manager/services/game_launcher.h"
#include "manager/services/notice_window.h"
#include "manager/settings/settings_page.h"
#include "net/game_version.h"
#include "ui/background_work.h"
#include "ui/splash_window.h"

namespace hangar {

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // `ports` must outlive the window and every worker it starts.
  explicit MainWindow(ManagerPorts ports, QWidget* parent = nullptr);
  // Removes the download cache folder.
  ~MainWindow() override;

  // The start-up: the look, splash, the announcement, page 6 with its services, the stored game
  // path, the game version fetch, the release check and the browser pages, all while the splash
  // shows for a second; then the window, and the announcement in front of it.
  void Start();

  QTabWidget* PageControl() const { return page_control_; }
  InstalledPage* Installed() const { return installed_page_; }
  UpdateStatusLabel* UpdateStatus() const { return update_status_; }
  // The announcement of this start, while it is open.
  NoticeWindow* Notice() const { return notice_; }

 protected:
  // Closing the main window ends the program: an announcement still open goes with it.
  void closeEvent(QCloseEvent* event) override;
  // A window shown without Start loads its browser pages now.
  void showEvent(QShowEvent* event) override;

 private:
  void AddPages();
  // Makes the pages of the four browsers and starts loading the sites, once. The first page
  // starts the browser engine itself, which takes most of a second.
  void LoadBrowserPages();
  void AddButtons();
  void OpenManagement();
  void ShowStoredGamePath();
  void OpenSplash();
  void CloseSplash();
  void Rebuild();
  void UninstallShown(int k);
  // The entry of slot k of the page shown; nothing when the slot shows none.
  std::optional<PluginRecord> ShownEntry(int k) const;
  void SwitchShown(int k, bool on);
  void StartGameVersionFetch();
  // On the UI thread, once the fetch found the game at a new version.
  void OfferMigration(const GameVersionChange& change);
  // Creation of the announcement window: kept, hidden, only when there is something to show.
  void LoadNotice();
  // Opens the download window for what a catalogue page captured, unless one is open already.
  void OpenDownloadWindow();

  ManagerPorts ports_;
  QTabWidget* page_control_;
  QWebEngineView* catalogue_ = nullptr;
  QWebEngineView* box_plugins_ = nullptr;
  QWebEngineView* player_search_ = nullptr;
  QWebEngineView* message_board_ = nullptr;
  bool browser_pages_loaded_ = false;
  QPushButton* about_button_ = nullptr;
  InstalledPage* installed_page_ = nullptr;
  SettingsPage* settings_page_ = nullptr;
  QPointer<SplashWindow> splash_;
  UpdateStatusLabel* update_status_ = nullptr;
  MemoryBox* memory_box_ = nullptr;
  QPointer<NoticeWindow> notice_;
  GameLauncher launcher_;
  UninstallController uninstaller_;
  SwitchController switcher_;
  LinkCapture capture_;
  QPointer<DownloadWindow> download_window_;
  // Last: the version fetch's thread ends before anything it reads or reports to.
  BackgroundWork work_;
};

}  // namespace hangar
