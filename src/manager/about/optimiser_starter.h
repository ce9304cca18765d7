// When the memory optimiser starts and ends: the check box "启动内存优化工具" and the start type
// of the memory box, kept in 配置.ini ("主程序"/"优化工具选中", "主程序"/"现行选中项").
#pragma once

#include "common/dialogs.h"
#include "config/settings.h"
#include "manager/about/optimiser_tool.h"

namespace hangar {

// The index of the item of `组合框_优化工具启动类型`.
enum class OptimiserStartType {
  kWithManager = 0,  // "打开程序后启动"
  kWithGame = 1,     // "启动盒子后启动"
  kByHand = 2,       // "手动选择启动"
};

// What the check box and the drop-down list show.
struct OptimiserChoice {
  bool ticked = false;
  OptimiserStartType start_type = OptimiserStartType::kWithManager;
};

class OptimiserStarter {
 public:
  // The ports and the tool must outlive the starter.
  OptimiserStarter(Settings& settings, Dialogs& dialogs, OptimiserTool& tool);

  // Start-up: the stored choice, for the controls; starts the tool when it is ticked to start
  // with the manager.
  OptimiserChoice RestoreOptimiserChoice();
  // The user ticked or cleared the box; `now` is what the controls show after the click.
  void BoxClicked(const OptimiserChoice& now);
  // The user chose a start type; `now` is what the controls show after the choice. True when
  // the box is to be cleared on screen, which stores nothing and ends nothing.
  bool StartTypeChosen(const OptimiserChoice& now);
  // The game's launcher has just been opened; `now` is what the controls show.
  void GameLaunched(const OptimiserChoice& now);

 private:
  Settings& settings_;
  Dialogs& dialogs_;
  OptimiserTool& tool_;
};

}  // namespace hangar
