/*
 * Asks the user which folder holds the game and writes the answer to the settings. Both flows
 * start from the shortcut's folder that the caller passes in, and turn to an input box when it
 * gives no suitable one. FindGameDirectory reports how the search ended, while
 * FindGameDirectoryForLaunch hands control to the caller's relaunch. They share one storing step,
 * which tells the user when the write fails.
 */
#include "plugins/game_directory.h"

#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/shortcut.h"
#include "platform/special_folders.h"

namespace hangar {

namespace {

const char kLaunchPromptUtf8[] =
    "请输入坦克世界游戏路径，末尾为文件夹  例子：F:\\Game\\World_of_Tanks";
const char kManualPromptUtf8[] =
    "输入游戏路径 例如 F:\\Game\\World_of_Tanks 结尾必须是World_of_Tanks 不带 \\ "
    "如果路径错误可能导致安装失败 ";

bool StoreGameDirectory(Settings& settings, std::string_view folder) {
  return settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, folder);
}

// Whoever reads the folder back after a write that did not happen finds none and asks again, for
// ever: the user is told instead.
bool StoreOrSaySo(Settings& settings, Dialogs& dialogs, std::string_view folder) {
  if (StoreGameDirectory(settings, folder)) return true;
  dialogs.ShowMessage(Ansi("保存失败：无法写入配置文件 ") + settings.FilePath());
  return false;
}

DiscoveryOutcome StoreFound(Settings& settings, Dialogs& dialogs, std::string_view folder) {
  return StoreOrSaySo(settings, dialogs, folder) ? DiscoveryOutcome::kFound
                                                 : DiscoveryOutcome::kNotStored;
}

// Relaunch runs only after a successful write; otherwise the message ends the flow.
void StoreAndRelaunch(Settings& settings, Dialogs& dialogs, std::string_view folder,
                      const std::function<void()>& relaunch) {
  if (StoreOrSaySo(settings, dialogs, folder)) relaunch();
}

}  // namespace

bool HoldsLauncher(std::string_view folder) {
  // An empty folder is "not set", not the root of the drive.
  return !folder.empty() && PathExists(std::string(folder) + "\\wotlauncher.exe");
}

std::string ShortcutWorkingFolder() {
  return ReadShortcutWorkingFolder(DesktopFolder() + Ansi("坦克世界.lnk"));
}

// kDeclined covers both a "no" to the shortcut's folder and an input box that gave no usable
// folder; kDismissed means the user did not want to set one by hand.
DiscoveryOutcome FindGameDirectory(Settings& settings, Dialogs& dialogs,
                                   std::string_view shortcut_folder) {
  // A shortcut that points to a folder without the launcher is treated like no shortcut at all.
  if (HoldsLauncher(shortcut_folder)) {
    const std::string question =
        Ansi("发现游戏目录：") + std::string(shortcut_folder) + Ansi("  设置为插件安装路径？");
    if (!dialogs.AskYesNo(question)) return DiscoveryOutcome::kDeclined;
    return StoreFound(settings, dialogs, shortcut_folder);
  }
  if (!dialogs.AskYesNo(Ansi("未发现游戏路径，是否手动设置？"))) {
    return DiscoveryOutcome::kDismissed;
  }
  const std::optional<std::string> typed = dialogs.InputBox(Ansi(kManualPromptUtf8), "wait...");
  // A typed folder has to pass the same test as the shortcut's: without wotlauncher.exe in it,
  // nothing is stored.
  if (!typed || !HoldsLauncher(*typed)) return DiscoveryOutcome::kDeclined;
  return StoreFound(settings, dialogs, *typed);
}

void FindGameDirectoryForLaunch(Settings& settings, Dialogs& dialogs,
                                std::string_view shortcut_folder,
                                const std::function<void()>& relaunch) {
  if (!shortcut_folder.empty()) {
    const std::string question = Ansi("检测到您安装 多玩坦克世界盒子 ，是否设置  ") +
                                 std::string(shortcut_folder) + Ansi("  为默认游戏子路径？");
    std::string candidate(shortcut_folder);
    // Refusing the shortcut's folder does not end the flow: the user may type another in its
    // place.
    if (!dialogs.AskOkCancel(question)) {
      candidate = dialogs.InputBox(Ansi(kLaunchPromptUtf8), "").value_or(candidate);
    }
    StoreAndRelaunch(settings, dialogs, candidate, relaunch);
    return;
  }
  if (!dialogs.AskOkCancel(Ansi("检测到未设置 坦克世界游戏 路径，是否现在开始设置？"))) return;
  StoreAndRelaunch(settings, dialogs, dialogs.InputBox(Ansi(kLaunchPromptUtf8), "").value_or(""),
                   relaunch);
}

}  // namespace hangar
