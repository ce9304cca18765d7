// Page 3 ("管理"): the installed plug-ins, five to a page. It renders InstalledListModel and runs
// BuildInstalledList on worker threads.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "config/settings.h"
#include "manager/installed/installed_list_model.h"
#include "manager/installed/installed_slot.h"
#include "ui/background_work.h"

namespace hangar {

class InstalledPage : public QWidget {
  Q_OBJECT

 public:
  // `settings` and `dialogs` must outlive every build started.
  InstalledPage(const Settings& settings, Dialogs& dialogs, QWidget* parent = nullptr);

  // Starts a build on a new worker thread and returns at once.
  void BuildInstalledList();
  void EnablePageButtons();

  // Builds whose result has not yet come back to the UI thread.
  int RunningBuilds() const { return running_builds_; }
  const InstalledListModel& Model() const { return model_; }

 signals:
  // A build showed page 1 of its list; the check of the plug-ins' files may still run.
  void ListShown();
  // A build ended, whether it showed page 1 of its list and marked the damaged plug-ins, or
  // ended early.
  void BuildEnded();
  // The uninstall button of slot k (1 to 5) was clicked.
  void UninstallRequested(int k);
  // The switch button of slot k: 停用 of an installed plug-in, 启用 of a switched-off one.
  void SwitchOffRequested(int k);
  void SwitchOnRequested(int k);

 private:
  // The register's records, before their files are checked.
  void ShowList(int generation, std::vector<PluginRecord> records);
  // The records with their damage, or nothing when the build ended early.
  void FinishBuild(int generation, std::optional<std::vector<PluginRecord>> records,
                   const std::string& notice);
  void ShowSlots();
  void ShowDamage();
  void ShowPageButtons();

  const Settings& settings_;
  Dialogs& dialogs_;
  InstalledListModel model_;
  int running_builds_ = 0;
  std::array<InstalledSlot*, InstalledListModel::kSlots> slots_{};
  QLabel* page_label_;
  QLabel* notice_;
  QPushButton* previous_;
  QPushButton* next_;
  // Last: a build's thread ends before anything it reads or reports to.
  BackgroundWork work_;
};

}  // namespace hangar
