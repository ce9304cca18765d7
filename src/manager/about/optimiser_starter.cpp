/*
 * Stores each change of the two controls first and then decides whether the tool starts or ends.
 * Which call starts it depends on the start type: the restore at start-up, the game's launch, or
 * the user's own click. No record is kept of whether the tool runs, so each decision rests on the
 * choice passed in or read from the settings.
 */
#include "manager/about/optimiser_starter.h"

#include <string>

#include "config/setting_keys.h"
#include "platform/code_page.h"

namespace hangar {

OptimiserStarter::OptimiserStarter(Settings& settings, Dialogs& dialogs, OptimiserTool& tool)
    : settings_(settings), dialogs_(dialogs), tool_(tool) {}

OptimiserChoice OptimiserStarter::RestoreOptimiserChoice() {
  const OptimiserChoice stored{
      .ticked = IsTrueSetting(
          settings_.ReadSetting(keys::kSectionMain, keys::kOptimiserChecked, Ansi("假"))),
      .start_type = static_cast<OptimiserStartType>(
          StartTypeFromSetting(settings_.ReadSetting(keys::kSectionMain, keys::kStartType, "0")))};
  if (stored.ticked && stored.start_type == OptimiserStartType::kWithManager) {
    tool_.StartOptimiserTool();
  }
  return stored;
}

void OptimiserStarter::BoxClicked(const OptimiserChoice& now) {
  settings_.WriteSetting(keys::kSectionMain, keys::kOptimiserChecked,
                         Ansi(now.ticked ? "真" : "假"));
  if (!now.ticked) {
    tool_.EndOptimiserTool();
  } else if (now.start_type != OptimiserStartType::kWithGame) {
    tool_.StartOptimiserTool();
  }
}

bool OptimiserStarter::StartTypeChosen(const OptimiserChoice& now) {
  settings_.WriteSetting(keys::kSectionMain, keys::kStartType,
                         std::to_string(static_cast<int>(now.start_type)));
  // The question comes last, so the user sees it only when a start is due; answering yes means the
  // tool runs already and prevents a second start.
  if (now.start_type == OptimiserStartType::kWithManager && now.ticked &&
      !dialogs_.AskYesNo(Ansi("优化工具是否早已运行？"))) {
    tool_.StartOptimiserTool();
  }
  return now.start_type == OptimiserStartType::kByHand;
}

void OptimiserStarter::GameLaunched(const OptimiserChoice& now) {
  if (now.ticked && now.start_type == OptimiserStartType::kWithGame) tool_.StartOptimiserTool();
}

}  // namespace hangar
