// The switch buttons of the installed plug-ins page without their widgets: switching the plug-in
// shown in a slot off or on, and uninstalling one that is switched off, with the questions, the
// messages and the calls into the switch engine.
#pragma once

#include <functional>
#include <string_view>

#include "common/dialogs.h"
#include "config/settings.h"
#include "manager/installed/uninstall_controller.h"
#include "plugins/plugin_switch.h"

namespace hangar {

class SwitchController {
 public:
  // The engine's operations, for the plug-in of one InstallTime.
  struct Engine {
    std::function<SwitchResult(const GameLayout& layout, std::string_view id)> disable;
    std::function<SwitchResult(const GameLayout& layout, std::string_view id,
                               const OverwriteQuestion& may_overwrite)>
        enable;
    std::function<SwitchResult(const GameLayout& layout, std::string_view id)> remove;
  };

  // The window does for a switch what it does for an uninstall.
  SwitchController(const Settings& settings, Dialogs& dialogs, UninstallController::Hooks hooks,
                   Engine engine);

  // `install_time` (and `name`) are what the slot shows (ANSI).
  void SwitchOff(std::string_view install_time);
  // Asks before overwriting the files of other plug-ins, as an install does.
  void SwitchOn(std::string_view install_time);
  // Asks as an uninstall does, then removes the switched-off plug-in for good.
  void RemoveSwitchedOff(std::string_view name, std::string_view install_time);

 private:
  using Operation = std::function<SwitchResult(const GameLayout& layout)>;
  // Runs `operation` under the splash and says how it went: `done_utf8` when it was done.
  void Run(const Operation& operation, std::string_view install_time, const char* done_utf8);
  void Report(const SwitchResult& result, const GameLayout& layout, std::string_view install_time,
              const char* done_utf8);

  const Settings& settings_;
  Dialogs& dialogs_;
  UninstallController::Hooks hooks_;
  Engine engine_;
};

}  // namespace hangar
