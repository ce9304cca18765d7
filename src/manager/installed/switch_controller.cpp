/*
 * Runs one switch operation on a plug-in and turns its outcome into splash, list and message
 * calls. The public methods wrap an engine function in a lambda and hand it to Run, which opens
 * the splash, reads the stored layout, runs the operation and passes the result to Report. Once
 * the splash is open, every handled path ends in close_splash or in rebuild, whose list build
 * closes it.
 */
#include "manager/installed/switch_controller.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "manager/stored_game_layout.h"
#include "platform/code_page.h"
#include "plugins/overwrites.h"

namespace hangar {

SwitchController::SwitchController(const Settings& settings, Dialogs& dialogs,
                                   UninstallController::Hooks hooks, Engine engine)
    : settings_(settings),
      dialogs_(dialogs),
      hooks_(std::move(hooks)),
      engine_(std::move(engine)) {}

void SwitchController::SwitchOff(std::string_view install_time) {
  // The lambda captures by reference, which holds only because Run calls it before returning; a
  // deferred call would need copies.
  Run([&](const GameLayout& layout) { return engine_.disable(layout, install_time); }, install_time,
      "停用完成！");
}

void SwitchController::SwitchOn(std::string_view install_time) {
  // Handed to the engine and asked from inside the operation, so the splash is already open when
  // the question appears.
  const OverwriteQuestion may_overwrite = [this](const std::vector<Overwrite>& overwrites) {
    return dialogs_.AskContinueCancel(OverwriteQuestionText(overwrites));
  };
  Run([&](const GameLayout& layout) { return engine_.enable(layout, install_time, may_overwrite); },
      install_time, "启用完成！");
}

void SwitchController::RemoveSwitchedOff(std::string_view name, std::string_view install_time) {
  // Asked before Run, so a Cancel leaves no splash to close and no layout read.
  if (!dialogs_.AskOkCancel(UninstallQuestion(name))) return;
  Run([&](const GameLayout& layout) { return engine_.remove(layout, install_time); }, install_time,
      "卸载完成！");
}

void SwitchController::Run(const Operation& operation, std::string_view install_time,
                           const char* done_utf8) {
  hooks_.open_splash();
  const std::optional<GameLayout> layout = ReadStoredGameLayout(settings_, dialogs_);
  // Report is not reached without a layout, so the splash has to be closed here.
  if (!layout) {
    hooks_.close_splash();
    return;
  }
  Report(operation(*layout), *layout, install_time, done_utf8);
}

void SwitchController::Report(const SwitchResult& result, const GameLayout& layout,
                              std::string_view install_time, const char* done_utf8) {
  // There is no default: a new status needs its own case ending in close_splash or rebuild, or the
  // splash stays up.
  switch (result.status) {
    case SwitchStatus::kDone:
      hooks_.rebuild();
      dialogs_.ShowMessage(Ansi(done_utf8));
      return;
    case SwitchStatus::kOverwriteRefused:
      // The player's own answer: the plug-in stays off, as shown.
      hooks_.close_splash();
      return;
    case SwitchStatus::kNotFound:
      // The list is older than the files: the rebuilt one shows where the plug-in went.
      hooks_.rebuild();
      dialogs_.ShowMessage(Utf8ToAnsi(SwitchProblemText(result, layout, install_time)));
      return;
    case SwitchStatus::kNoPackage:
    case SwitchStatus::kListUnreadable:
    case SwitchStatus::kListNotSaved:
    case SwitchStatus::kUninstallFailed:
    case SwitchStatus::kUnpackFailed:
    case SwitchStatus::kInstallFailed:
      // Nothing changed: the page shows the plug-in as it is.
      dialogs_.ShowMessage(Utf8ToAnsi(SwitchProblemText(result, layout, install_time)));
      hooks_.close_splash();
      return;
  }
}

}  // namespace hangar
