// The installer's start-up as its window sees it: the order of what it is told to show.
#include "installer/installer_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "common/setting_keys.h"
#include "common/settings.h"
#include "support/package_builder.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

// Records every call in order (texts in UTF-8); work posted from the reader runs when the test
// hands it over, as the UI thread would.
class RecordingView : public InstallerView {
 public:
  void ShowSplash() override { events.push_back("ShowSplash"); }
  void SetSplashStatus(std::string_view text) override {
    events.push_back("Status " + AnsiToUtf8(text));
  }
  void CloseSplash() override { events.push_back("CloseSplash"); }
  void ShowPicture(std::string_view) override { events.push_back("ShowPicture"); }
  void ShowCaptions(const PackageInfo& info) override {
    events.push_back("ShowCaptions " + AnsiToUtf8(info.name));
  }
  void SetInstallEnabled(bool enabled) override {
    events.push_back(enabled ? "Enable" : "Disable");
    enabled_ = enabled;
  }
  void Wait(int) override { RunPosted(); }
  void PostToUi(std::function<void()> work) override {
    const std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
    changed_.notify_all();
  }
  void CloseWindow() override { events.push_back("CloseWindow"); }

  // Runs what was posted until the install button is enabled; false when it never is.
  bool RunUntilEnabled() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!enabled_) {
      {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_until(lock, deadline, [this] { return !posted_.empty(); })) return false;
      }
      RunPosted();
    }
    return true;
  }

  std::vector<std::string> events;

 private:
  void RunPosted() {
    std::vector<std::function<void()>> work;
    {
      const std::lock_guard lock(mutex_);
      work.swap(posted_);
    }
    for (auto& item : work) item();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::function<void()>> posted_;
  bool enabled_ = false;
};

TEST(InstallerControllerTest, SplashTellsEachStepInOrderThenThePackageIsShown) {
  const testing::TempFolder root;
  root.WriteFile("game/wotlauncher.exe", "");
  root.WriteFile("tmp/.keep", "");
  const std::string settings_path = root.ansi() + "\\" + Ansi("配置.ini");
  Settings(settings_path)
      .WriteSetting(keys::kSectionSettings, keys::kGamePath, root.ansi() + "\\game");
  testing::PackageSpec spec{.name = Ansi("测试插件"),
                            .version = "1.0",
                            .author = Ansi("作者"),
                            .url = "http://example.com/p",
                            .summary = Ansi("简介"),
                            .file_list = {"gui\\a.txt"},
                            .files = {{"gui/a.txt", "a"}},
                            .picture = "jpeg"};
  ASSERT_TRUE(testing::BuildPackage(root.native() / "plugin.wbp", spec));

  RecordingView view;
  testing::ScriptedDialogs dialogs;
  testing::RecordingShell shell;
  InstallerController controller(view, dialogs, shell,
                                 {.settings_path = settings_path,
                                  .temp_root = root.ansi() + "\\tmp\\",
                                  .arguments = {root.ansi() + "\\plugin.wbp"},
                                  .register_wait = {},
                                  .shortcut_folder = [] { return std::string(); }});
  controller.Start();
  ASSERT_TRUE(view.RunUntilEnabled()) << ::testing::PrintToString(view.events);
  ASSERT_GE(view.events.size(), 3u);
  const std::string folder_status = view.events[2];
  EXPECT_TRUE(folder_status.starts_with("Status 创建目录：" + AnsiToUtf8(root.ansi()) + "\\tmp\\"))
      << folder_status;
  EXPECT_EQ(view.events,
            (std::vector<std::string>{"ShowSplash", "Status 取随机数", folder_status,
                                      "Status 开始解压....", "Status 读取插件....",
                                      // Unpacked, not yet read: the button stays off.
                                      "Disable", "ShowPicture", "ShowCaptions 测试插件",
                                      "CloseSplash", "Enable"}));
  EXPECT_TRUE(dialogs.Done());
  controller.Shutdown();
}

}  // namespace
}  // namespace hangar
