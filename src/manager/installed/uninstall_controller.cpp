/*
 * Uninstalls the plug-in of one slot after a confirmation and reports the engine's result.
 * UninstallSlot asks, opens the splash, reads the stored layout and calls the injected function;
 * Report then maps the status to a message and either a rebuilt list or a closed splash. Text is
 * UTF-8 in the source and converted before it reaches the dialogs.
 */
#include "manager/installed/uninstall_controller.h"

#include <string>
#include <utility>

#include "manager/stored_game_layout.h"
#include "platform/code_page.h"

namespace hangar {

std::string UninstallQuestion(std::string_view name) {
  // Only the literals are converted: `name` is ANSI already, and converting it again would garble
  // it.
  return Ansi("确定卸载插件 [") + std::string(name) + Ansi("]  吗？");
}

UninstallController::UninstallController(const Settings& settings, Dialogs& dialogs, Hooks hooks,
                                         UninstallFunction uninstall)
    : settings_(settings),
      dialogs_(dialogs),
      hooks_(std::move(hooks)),
      uninstall_(std::move(uninstall)) {}

void UninstallController::UninstallSlot(std::string_view name, std::string_view install_time) {
  if (!dialogs_.AskOkCancel(UninstallQuestion(name))) return;
  hooks_.open_splash();
  const std::optional<GameLayout> layout = ReadStoredGameLayout(settings_, dialogs_);
  // This exit bypasses Report, so it closes the splash itself.
  if (!layout) {
    hooks_.close_splash();
    return;
  }
  Report(uninstall_(*layout, install_time), *layout, install_time);
}

void UninstallController::Report(const UninstallResult& result, const GameLayout& layout,
                                 std::string_view install_time) {
  switch (result.status) {
    case UninstallStatus::kRegisterMissing:
      return Fail("获取xml文件失败！");
    case UninstallStatus::kRegisterUnreadable:
    // Ends without a message, and the list is left as it stands.
    case UninstallStatus::kNoRecords:
      hooks_.close_splash();
      return;
    case UninstallStatus::kRemoved:
      hooks_.rebuild();
      dialogs_.ShowMessage(Ansi("卸载完成！"));
      return;
    case UninstallStatus::kNotFound:
      // The slot named a record the engine did not find, so the list is rebuilt to drop the stale
      // entry.
      hooks_.rebuild();
      dialogs_.ShowMessage(Ansi("未找到该插件的安装记录，列表已刷新。"));
      return;
    case UninstallStatus::kRegisterBusy:
      return Fail("插件记录文件正被其他程序使用，请稍后再试。");
    case UninstallStatus::kLockFailed:
    case UninstallStatus::kInterrupted:
    case UninstallStatus::kJournalFailed:
    case UninstallStatus::kNotKept:
      // The temporary string lives until the end of this full expression, so the pointer stays
      // valid throughout Fail.
      return Fail(UninstallProblemText(result, layout, install_time).c_str());
    case UninstallStatus::kInvalidTime:
    case UninstallStatus::kStepFailed:
    case UninstallStatus::kSaveFailed:
      // Everything was put back and the record stays: the rebuilt list shows the plug-in again.
      hooks_.rebuild();
      dialogs_.ShowMessage(Utf8ToAnsi(UninstallProblemText(result, layout, install_time)));
      return;
  }
}

// For outcomes that start no rebuild: nothing else would close the splash. Takes UTF-8, so ANSI
// text must not be passed in.
void UninstallController::Fail(const char* utf8_message) {
  dialogs_.ShowMessage(Ansi(utf8_message));
  hooks_.close_splash();
}

}  // namespace hangar
