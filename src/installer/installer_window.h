// The installer's main window: the package's picture and description and the button that
// installs it. It renders what InstallerController decides and forwards the user's actions.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "installer/installer_controller.h"
#include "installer/installer_view.h"
#include "ui/splash_window.h"

namespace hangar {

class InstallerWindow : public QWidget, private InstallerView {
  Q_OBJECT

 public:
  InstallerWindow(Dialogs& dialogs, Shell& shell, InstallerSetup setup, QWidget* parent = nullptr);
  ~InstallerWindow() override;

  // The start-up; the program calls it once its event loop runs.
  void Start();

 signals:
  // The window has been closed and cleaned up: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* AddLabel(const char* name, const QString& caption, const QRect& place);
  void AddSummary();

  void ShowSplash() override;
  void SetSplashStatus(std::string_view text) override;
  void CloseSplash() override;
  void ShowPicture(std::string_view bytes) override;
  void ShowCaptions(const PackageInfo& info) override;
  void SetInstallEnabled(bool enabled) override;
  void Wait(int milliseconds) override;
  void PostToUi(std::function<void()> work) override;
  void CloseWindow() override;

  QLabel* picture_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* author_ = nullptr;
  QLabel* url_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* install_ = nullptr;
  QPointer<SplashWindow> splash_;
  InstallerController controller_;
};

}  // namespace hangar
