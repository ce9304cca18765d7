// UninstallSlot without its widgets: the questions, the messages and the calls into the
// uninstall engine for the plug-in shown in one slot of the installed plug-ins page.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/dialogs.h"
#include "config/settings.h"
#include "plugins/uninstall_engine.h"

namespace hangar {

// ANSI: "确定卸载插件 [" + `name` + "]  吗？", asked before a plug-in is uninstalled.
std::string UninstallQuestion(std::string_view name);

class UninstallController {
 public:
  using UninstallFunction =
      std::function<UninstallResult(const GameLayout& layout, std::string_view id)>;

  // What the window does for the operation.
  struct Hooks {
    std::function<void()> open_splash;
    std::function<void()> close_splash;
    // Enables both page buttons and starts BuildInstalledList, which closes the splash when it
    // completes.
    std::function<void()> rebuild;
  };

  UninstallController(const Settings& settings, Dialogs& dialogs, Hooks hooks,
                      UninstallFunction uninstall);

  // `name` and `install_time` are what the slot shows (ANSI).
  void UninstallSlot(std::string_view name, std::string_view install_time);

 private:
  // Says what the engine did; closes the splash itself only when no rebuild will.
  void Report(const UninstallResult& result, const GameLayout& layout,
              std::string_view install_time);
  void Fail(const char* utf8_message);

  const Settings& settings_;
  Dialogs& dialogs_;
  Hooks hooks_;
  UninstallFunction uninstall_;
};

}  // namespace hangar
