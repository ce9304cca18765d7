#include "manager/installed/switch_controller.h"

#include <gtest/gtest.h>

#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::ScriptedDialogs;

// Picks the controller method that the test calls: SwitchOff(), SwitchOn() or RemoveSwitchedOff().
enum class Click { kOff, kOn, kRemove };

// One click with the answers it meets and the traces it must leave. The texts are compared whole,
// so the order of the window's steps counts too.
struct SwitchCase {
  const char* label;
  Click click;
  // Written to the settings as the game path; "" stands for a game path that is not set.
  const char* game_directory;
  // What the engine answers; switching on answers kOverwriteRefused when the player refuses.
  SwitchStatus status;
  std::vector<DialogStep> dialogs;  // after the click
  std::string hooks;                // the window's steps, in order
  std::string engine_call;          // "" when the engine is not called
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.label; }

class SwitchControllerTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchControllerTest, SwitchesAndReports) {
  const SwitchCase& param = GetParam();
  const testing::TempFolder folder;
  Settings settings(folder.ansi() + "\\" + Ansi("配置.ini"));
  settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, param.game_directory);
  // The same version in every case; it returns as the V in the engine call and in the paths that
  // messages name.
  settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, "V");
  ScriptedDialogs dialogs;
  // Scripted before the click, because the controller asks its questions while the click is being
  // handled.
  for (const DialogStep& step : param.dialogs) dialogs.Expect(step);

  std::string hooks;
  std::string engine_call;
  // Makes a hook that appends its step to the shared text, with a comma only when something is
  // there already: open and then rebuild leave "open,rebuild".
  const auto log = [&hooks](const char* step) {
    return [&hooks, step] { hooks += hooks.empty() ? step : std::string(",") + step; };
  };
  const auto answer = [&](const char* operation, const GameLayout& layout, std::string_view id) {
    engine_call = std::string(operation) + "|" + layout.directory() + "|" + layout.version() + "|" +
                  std::string(id);
    SwitchResult result;
    result.status = param.status;
    return result;
  };
  SwitchController controller(
      settings, dialogs,
      {.open_splash = log("open"), .close_splash = log("close"), .rebuild = log("rebuild")},
      {.disable = [&](const GameLayout& layout,
                      std::string_view id) { return answer("disable", layout, id); },
       .enable =
           [&](const GameLayout& layout, std::string_view id, const OverwriteQuestion& ask) {
             // Noted before the question is asked, so a refused overwrite still shows up as an
             // engine call.
             SwitchResult result = answer("enable", layout, id);
             // Asks about two files, one with a plug-in name and install time and one with
             // neither, to bring out both wordings in kOverwrites. A refusal replaces the case's
             // status, which is why OnOverwriteRefused can carry kDone.
             const bool go_on =
                 ask({{"gui\\a.swf", Ansi("精准瞄准镜"), "1140503931"}, {"b.txt", "", ""}});
             if (!go_on) result.status = SwitchStatus::kOverwriteRefused;
             return result;
           },
       .remove = [&](const GameLayout& layout,
                     std::string_view id) { return answer("remove", layout, id); }});

  if (param.click == Click::kOff) controller.SwitchOff("123456");
  if (param.click == Click::kOn) controller.SwitchOn("123456");
  // The name only serves the confirmation question; the engine is given the id alone.
  if (param.click == Click::kRemove) controller.RemoveSwitchedOff(Ansi("皮肤"), "123456");

  EXPECT_EQ(dialogs.Faults(), "");
  EXPECT_EQ(hooks, param.hooks);
  EXPECT_EQ(engine_call, param.engine_call);
}

// Also fills the status of cases that end before the engine is called, where it has no effect.
constexpr SwitchStatus kDone = SwitchStatus::kDone;
constexpr const char* kOverwrites =
    "以下文件将被覆盖：\ngui\\a.swf（插件：精准瞄准镜，安装时间 1140503931）\n"
    "b.txt（游戏自带或手动放入的文件）";

// The window's steps follow the outcome. The splash opens first, even when the game path turns out
// to be missing; only a declined removal leaves no steps, as its question comes before the splash.
// The list is rebuilt after success and also after kNotFound, when the plug-in shown is no longer
// there. The other outcomes just close the splash: no package, list not saved, overwrite refused,
// no game path.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchControllerTest,
    ::testing::Values(SwitchCase{"OffDone",
                                 Click::kOff,
                                 "G",
                                 kDone,
                                 {DialogStep::Message("停用完成！")},
                                 "open,rebuild",
                                 "disable|G|V|123456"},
                      SwitchCase{"OffWithoutKeptPackage",
                                 Click::kOff,
                                 "G",
                                 SwitchStatus::kNoPackage,
                                 {DialogStep::Message(
                                     "找不到该插件保留的插件包，无法停用或启用；请重新安装该插件："
                                     "G\\res_zelt\\V\\packages")},
                                 "open,close",
                                 "disable|G|V|123456"},
                      SwitchCase{"OffNoLongerThere",
                                 Click::kOff,
                                 "G",
                                 SwitchStatus::kNotFound,
                                 {DialogStep::Message("没有 InstallTime 为 123456 的插件")},
                                 "open,rebuild",
                                 "disable|G|V|123456"},
                      SwitchCase{"OffNoGameDirectory",
                                 Click::kOff,
                                 "",
                                 kDone,
                                 {DialogStep::Message("未设置游戏路径？ 或者游戏路径错误！")},
                                 "open,close",
                                 ""},
                      SwitchCase{"OnOverwriting",
                                 Click::kOn,
                                 "G",
                                 kDone,
                                 {DialogStep::ContinueCancel(kOverwrites, true),
                                  DialogStep::Message("启用完成！")},
                                 "open,rebuild",
                                 "enable|G|V|123456"},
                      SwitchCase{"OnOverwriteRefused",
                                 Click::kOn,
                                 "G",
                                 kDone,
                                 {DialogStep::ContinueCancel(kOverwrites, false)},
                                 "open,close",
                                 "enable|G|V|123456"},
                      SwitchCase{"OnListNotSaved",
                                 Click::kOn,
                                 "G",
                                 SwitchStatus::kListNotSaved,
                                 {DialogStep::ContinueCancel(kOverwrites, true),
                                  DialogStep::Message("无法保存已停用插件列表，未做任何改动："
                                                      "G\\res_zelt\\V\\disabled.xml")},
                                 "open,close",
                                 "enable|G|V|123456"},
                      SwitchCase{"RemoveDeclined",
                                 Click::kRemove,
                                 "G",
                                 kDone,
                                 {DialogStep::OkCancel("确定卸载插件 [皮肤]  吗？", false)},
                                 "",
                                 ""},
                      SwitchCase{"RemoveDone",
                                 Click::kRemove,
                                 "G",
                                 kDone,
                                 {DialogStep::OkCancel("确定卸载插件 [皮肤]  吗？", true),
                                  DialogStep::Message("卸载完成！")},
                                 "open,rebuild",
                                 "remove|G|V|123456"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace hangar
