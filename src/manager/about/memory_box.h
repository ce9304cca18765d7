// The memory box `外形框1` on page 6 ("关于"): when the memory optimiser starts, and how much of
// the machine's physical memory is in use, read every 2000 ms by the timer `时钟_检测内存`.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <string>

#include "common/dialogs.h"
#include "common/memory_status.h"
#include "common/processes.h"
#include "common/shell.h"
#include "config/settings.h"
#include "manager/about/optimiser_starter.h"
#include "manager/about/optimiser_tool.h"

namespace hangar {

class MemoryBox : public QFrame {
  Q_OBJECT

 public:
  // The ports must outlive the box; `work_folder` (ANSI) is where wot.exe is written.
  struct Ports {
    Settings& settings;
    Dialogs& dialogs;
    Shell& shell;
    MemoryStatus& memory;
    Processes& processes;
    std::string work_folder;
  };

  explicit MemoryBox(Ports ports, QWidget* parent = nullptr);

  // Start-up: the memory bar's range, 0 to the total physical memory in MB, for good.
  void SetMemoryBarRange();
  // Start-up: the check box and the start type as stored, set without running their handlers;
  // starts the tool when the box is ticked for start type 0. Nothing where the tool cannot run.
  void RestoreOptimiserChoice();
  // The game's launcher has just been opened: starts the tool when the controls show a ticked
  // box and start type 1.
  void StartOptimiserWithGame();

 private:
  void AddControls();
  OptimiserChoice Choice() const;
  // The timer's handler: the memory in use on the bar and in `标签_百分数`.
  void MemoryMonitor();

  MemoryStatus& memory_;
  OptimiserTool tool_;
  OptimiserStarter starter_;
  QCheckBox* box_;
  QComboBox* start_type_;
  QProgressBar* bar_;
  QLabel* caption_;
  // False where no Windows program runs (Linux without Wine): the controls are greyed and the
  // tool never starts.
  bool optimiser_runs_ = true;
};

}  // namespace hangar
