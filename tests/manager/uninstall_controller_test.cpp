#include "manager/installed/uninstall_controller.h"

#include <gtest/gtest.h>

#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::ScriptedDialogs;

// One uninstall attempt: the settings and answers going in, then the message, steps and engine
// call expected to come out.
struct UninstallCase {
  const char* label;
  const char* name;  // UTF-8, shown in the slot
  bool confirm;
  const char* game_directory;
  const char* game_version;
  UninstallStatus status;  // what the engine answers
  const char* message;     // UTF-8; nullptr: none after the confirmation
  std::string hooks;       // the window's steps, in order
  // False when the player declines or when the game path or version cannot be used.
  bool engine_called;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const UninstallCase& c, std::ostream* os) { *os << c.label; }

class UninstallControllerTest : public ::testing::TestWithParam<UninstallCase> {};

TEST_P(UninstallControllerTest, AsksUninstallsAndReports) {
  const UninstallCase& param = GetParam();
  const testing::TempFolder folder;
  Settings settings(folder.ansi() + "\\" + Ansi("配置.ini"));
  settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, param.game_directory);
  settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, param.game_version);

  ScriptedDialogs dialogs;
  // Every case meets this question first, even the one with an empty name, which reads "确定卸载插件 []
  // 吗？".
  dialogs.Expect(
      DialogStep::OkCancel(std::string("确定卸载插件 [") + param.name + "]  吗？", param.confirm));
  if (param.message != nullptr) dialogs.Expect(DialogStep::Message(param.message));

  std::string hooks;
  // A list rather than one text, so that a second call to the engine would fail the comparison.
  std::vector<std::string> engine_calls;
  const auto log = [&hooks](const char* step) {
    return [&hooks, step] { hooks += hooks.empty() ? step : std::string(",") + step; };
  };
  UninstallController controller(
      settings, dialogs,
      {.open_splash = log("open"), .close_splash = log("close"), .rebuild = log("rebuild")},
      [&](const GameLayout& layout, std::string_view id) {
        engine_calls.push_back(layout.directory() + "|" + layout.version() + "|" + std::string(id));
        UninstallResult result;
        result.status = param.status;
        // Only this status carries details, and the message is built from them: the kind gives
        // "无法恢复被覆盖的文件", the write failure gives the note about a folder, and the path ends the
        // text.
        if (param.status == UninstallStatus::kStepFailed) {
          result.failure = StepFailure{StepFailure::Kind::kRestore, "G\\res_mods\\V\\a.txt",
                                       WriteFailure::kFolderInTheWay};
        }
        return result;
      });

  // The name goes in as ANSI text, while the scripted question holds it in UTF-8.
  controller.UninstallSlot(Ansi(param.name), "123456");

  EXPECT_EQ(dialogs.Faults(), "");
  EXPECT_EQ(hooks, param.hooks);
  if (param.engine_called) {
    // Exactly one call, with the folder and version from the settings and the id of the slot:
    // "G|V|123456".
    EXPECT_EQ(engine_calls, std::vector<std::string>{std::string(param.game_directory) + "|" +
                                                     param.game_version + "|123456"});
  } else {
    EXPECT_TRUE(engine_calls.empty());
  }
}

// Fills the status where the engine is not called and its answer cannot matter.
constexpr UninstallStatus kAny = UninstallStatus::kRemoved;

// The first four cases stop before the engine: the player declines, the path is empty, or the
// version is empty or "..", which is refused like a missing one. With kNoRecords and
// kRegisterUnreadable the splash closes without a message. The list is rebuilt after a removal,
// after kNotFound, and also after kSaveFailed and kStepFailed, although those two report that the
// uninstall was undone.
INSTANTIATE_TEST_SUITE_P(
    Cases, UninstallControllerTest,
    ::testing::Values(
        UninstallCase{"Declined", "", false, "G", "V", kAny, nullptr, "", false},
        UninstallCase{"NoGameDirectory", "皮肤", true, "", "V", kAny,
                      "未设置游戏路径？ 或者游戏路径错误！", "open,close", false},
        UninstallCase{"NoGameVersion", "皮肤", true, "G", "", kAny, "获取游戏版本失败！",
                      "open,close", false},
        UninstallCase{"VersionNotAFolder", "皮肤", true, "G", "..", kAny, "获取游戏版本失败！",
                      "open,close", false},
        UninstallCase{"RegisterMissing", "皮肤", true, "G", "V", UninstallStatus::kRegisterMissing,
                      "获取xml文件失败！", "open,close", true},
        UninstallCase{"NoRecords", "皮肤", true, "G", "V", UninstallStatus::kNoRecords, nullptr,
                      "open,close", true},
        UninstallCase{"RegisterUnreadable", "皮肤", true, "G", "V",
                      UninstallStatus::kRegisterUnreadable, nullptr, "open,close", true},
        UninstallCase{"Removed", "皮肤", true, "G", "V", UninstallStatus::kRemoved, "卸载完成！",
                      "open,rebuild", true},
        UninstallCase{"NotFound", "皮肤", true, "G", "V", UninstallStatus::kNotFound,
                      "未找到该插件的安装记录，列表已刷新。", "open,rebuild", true},
        UninstallCase{"RegisterBusy", "皮肤", true, "G", "V", UninstallStatus::kRegisterBusy,
                      "插件记录文件正被其他程序使用，请稍后再试。", "open,close", true},
        UninstallCase{"SaveFailed", "皮肤", true, "G", "V", UninstallStatus::kSaveFailed,
                      "无法保存插件记录文件，卸载已撤销，插件保持原样：G\\res_zelt\\V.xml",
                      "open,rebuild", true},
        UninstallCase{"StepFailed", "皮肤", true, "G", "V", UninstallStatus::kStepFailed,
                      "无法恢复被覆盖的文件（该位置是一个文件夹），卸载已撤销，插件保持原样："
                      "G\\res_mods\\V\\a.txt",
                      "open,rebuild", true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace hangar
