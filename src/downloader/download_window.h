// The download window: progress figures, the cut-out onto the download site's page, the start
// button of the companion-box mode, the cover label, the completion options and the
// manual-download link. It renders what DownloadController decides.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWebEngineView>
#include <array>

#include "downloader/download_controller.h"
#include "downloader/download_ports.h"
#include "downloader/download_view.h"
#include "ui/clickable_label.h"

namespace hangar {

class DownloadWindow : public QDialog, private DownloadView {
  Q_OBJECT

 public:
  // Opens a new window modally over `parent`, set up for the captured address; it deletes
  // itself when closed. `ports` must outlive it.
  static DownloadWindow* Open(DownloadPorts ports, QWidget* parent);

  // Closing stops the poll; a running download goes on.
  void done(int result) override;

 private:
  DownloadWindow(DownloadPorts ports, QWidget* parent);

  void AddProgressControls();
  void AddCutOut();
  void AddStartControls();
  void AddOptions();
  void OnPollTick();

  void ShowCover(bool shown) override;
  void SetCoverCaption(std::string_view text) override;
  void ShowDownloadSite(std::string_view address) override;
  void BlankDownloadSite() override;
  void ShowStartButton() override;
  void StartPoll() override;
  void StopPoll() override;
  void ShowBar(int percent) override;
  void ShowTexts(const ProgressTexts& texts) override;
  bool RunInstallChosen() const override;
  bool Pause(int milliseconds) override;
  void OpenFilesWindow() override;

  DownloadPorts ports_;
  DownloadController controller_;
  QProgressBar* bar_ = nullptr;
  std::array<QLabel*, 4> figures_{};  // 标签1 to 标签4
  QWidget* cut_out_ = nullptr;
  QWebEngineView* browser_ = nullptr;
  QPushButton* start_button_ = nullptr;
  ClickableLabel* cover_ = nullptr;
  QRadioButton* run_install_ = nullptr;
  QTimer* poll_timer_ = nullptr;
  // A poll tick is running; its completion may wait while events go on, and the window must
  // outlive it.
  bool in_poll_ = false;
  bool closed_ = false;
};

}  // namespace hangar
