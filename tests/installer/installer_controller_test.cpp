// The installer's logic as its window sees it: the order of what it is told to show, and the
// questions it asks before an installation.
#include "installer/installer_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "config/setting_keys.h"
#include "config/settings.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "plugins/plugin_register.h"
#include "support/game_layout_of.h"
#include "support/package_builder.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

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

constexpr auto& kVersion = kTestGameVersion;

// A game folder with its launcher, a settings file that names it and a temporary-files folder,
// inside a fresh folder; the controller is started on a package built there.
class InstallerControllerTest : public ::testing::Test {
 protected:
  InstallerControllerTest() {
    root_.WriteFile("game/wotlauncher.exe", "");
    root_.WriteFile("tmp/.keep", "");
    Settings(settings_path_).WriteSetting(keys::kSectionSettings, keys::kGamePath, game_);
  }

  // True once the package is shown and may be installed.
  bool StartReady(const testing::PackageSpec& spec) {
    if (!testing::BuildPackage(root_.native() / "plugin.wbp", spec)) return false;
    controller_.Start();
    return view_.RunUntilEnabled();
  }

  // A file of res_mods\<version>, `relative` with "/".
  void PlaceModFile(const std::string& relative, const std::string& bytes) const {
    root_.WriteFile(fs::path("game/res_mods") / kVersion / relative, bytes);
  }
  std::string ModFile(const std::string& relative) const {
    return ReadWholeFile(AnsiPath(root_.native() / "game/res_mods" / kVersion / relative))
        .value_or("(none)");
  }
  std::string RegisterPathHere() const { return LayoutOf(game_, kVersion).RegisterPath(); }
  // A register as an earlier installation left it: one plug-in owning `files` ("\" separators).
  void RegisterOwner(const std::string& install_time, const std::string& name,
                     const std::vector<std::string>& files) const {
    std::string record = "<Package InstallTime=\"" + install_time + "\"><Name>" + name +
                         "</Name><image/><Version>1.0</Version><Author/><FileList>";
    for (const std::string& file : files) record += "<File Name=\"" + file + "\"/>";
    root_.WriteFile(fs::path("game/res_zelt") / (std::string(kVersion) + ".xml"),
                    "<?xml version=\"1.0\" encoding=\"gb18030\"?>\r\n<zeltList>" + record +
                        "</FileList></Package>\r\n</zeltList>");
  }
  void ExpectScriptFollowed() const {
    EXPECT_EQ(dialogs_.Mismatches(), std::vector<std::string>{});
    EXPECT_TRUE(dialogs_.Done());
  }

  testing::TempFolder root_;
  const std::string game_ = root_.ansi() + "\\game";
  const std::string settings_path_ = root_.ansi() + "\\" + Ansi("配置.ini");
  RecordingView view_;
  testing::ScriptedDialogs dialogs_;
  testing::RecordingShell shell_;
  InstallerController controller_{view_,
                                  dialogs_,
                                  shell_,
                                  {.settings_path = settings_path_,
                                   .temp_root = root_.ansi() + "\\tmp\\",
                                   .arguments = {root_.ansi() + "\\plugin.wbp"},
                                   .register_wait = {},
                                   .shortcut_folder = [] { return std::string(); }}};
};

// A package whose files, all holding `bytes`, lie under "gui"; `files` are named with "/".
testing::PackageSpec PackageWith(const std::string& name, const std::vector<std::string>& files,
                                 const std::string& bytes) {
  testing::PackageSpec spec{.name = name, .version = "2.0", .author = Ansi("作者")};
  for (const std::string& file : files) {
    spec.files.emplace_back("gui/" + file, bytes);
    spec.file_list.push_back(ReplaceAll(spec.files.back().first, "/", "\\"));
  }
  return spec;
}

TEST_F(InstallerControllerTest, SplashTellsEachStepInOrderThenThePackageIsShown) {
  const testing::PackageSpec spec{.name = Ansi("测试插件"),
                                  .version = "1.0",
                                  .author = Ansi("作者"),
                                  .url = "http://example.com/p",
                                  .summary = Ansi("简介"),
                                  .file_list = {"gui\\a.txt"},
                                  .files = {{"gui/a.txt", "a"}},
                                  .picture = "jpeg"};
  ASSERT_TRUE(StartReady(spec)) << ::testing::PrintToString(view_.events);
  ASSERT_GE(view_.events.size(), 5u);
  const std::string folder_status = view_.events[4];
  EXPECT_TRUE(folder_status.starts_with("Status 创建目录：" + AnsiToUtf8(root_.ansi()) + "\\tmp\\"))
      << folder_status;
  // The package shows at once, read from its archive, and again once unpacked and read.
  EXPECT_EQ(view_.events,
            (std::vector<std::string>{
                "ShowSplash", "ShowPicture", "ShowCaptions 测试插件", "Status 取随机数",
                folder_status, "Status 开始解压....", "Status 读取插件....",
                // Unpacked, not yet read: the button stays off.
                "Disable", "ShowPicture", "ShowCaptions 测试插件", "CloseSplash", "Enable"}));
  EXPECT_TRUE(dialogs_.Done());
}

// Files elsewhere in res_mods, or of the same name in another folder, are not overwritten.
TEST_F(InstallerControllerTest, NothingToOverwriteInstallsWithoutAsking) {
  PlaceModFile("gui/other.swf", "other");
  PlaceModFile("a.swf", "top");
  ASSERT_TRUE(StartReady(PackageWith(Ansi("新插件"), {"a.swf"}, "new")));
  dialogs_.Expect(testing::DialogStep::Message("安装完成"));

  controller_.Install();

  ExpectScriptFollowed();
  EXPECT_EQ(view_.events.back(), "CloseWindow");
  EXPECT_EQ(ModFile("gui/a.swf"), "new");
  EXPECT_EQ(ModFile("a.swf"), "top");
}

TEST_F(InstallerControllerTest, OverwrittenFilesAreNamedWithTheirOwnersAndContinueInstalls) {
  PlaceModFile("gui/a.swf", "sight");
  PlaceModFile("gui/flash/b.swf", "game");
  RegisterOwner("1140503931", Ansi("精准瞄准镜"), {"gui\\a.swf"});
  // A folder's files are copied before its sub-folders: the order of the lines is known.
  ASSERT_TRUE(StartReady(PackageWith(Ansi("新插件"), {"a.swf", "flash/b.swf", "c.swf"}, "new")));
  dialogs_.Expect(
      testing::DialogStep::ContinueCancel("以下文件将被覆盖：\n"
                                          "gui\\a.swf（插件：精准瞄准镜，安装时间 1140503931）\n"
                                          "gui\\flash\\b.swf（游戏自带或手动放入的文件）",
                                          true));
  dialogs_.Expect(testing::DialogStep::Message("安装完成"));

  controller_.Install();

  ExpectScriptFollowed();
  EXPECT_EQ(view_.events.back(), "CloseWindow");
  for (const char* file : {"gui/a.swf", "gui/flash/b.swf", "gui/c.swf"})
    EXPECT_EQ(ModFile(file), "new");
  const auto records = LoadRegisterRecords(RegisterPathHere());
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ(records->back().name, Ansi("新插件"));
}

// The user may change their mind: after 取消 the same package can still be installed.
TEST_F(InstallerControllerTest, CancelLeavesEverythingAsItWasAndTheButtonUsable) {
  PlaceModFile("gui/a.swf", "sight");
  RegisterOwner("1140503931", Ansi("精准瞄准镜"), {"gui\\a.swf"});
  const std::string register_before = ReadWholeFile(RegisterPathHere()).value_or("");
  ASSERT_TRUE(StartReady(PackageWith(Ansi("新插件"), {"a.swf", "c.swf"}, "new")));
  const std::string question =
      "以下文件将被覆盖：\ngui\\a.swf（插件：精准瞄准镜，安装时间 1140503931）";
  dialogs_.Expect(testing::DialogStep::ContinueCancel(question, false));
  view_.events.clear();

  controller_.Install();

  ExpectScriptFollowed();
  EXPECT_EQ(view_.events, (std::vector<std::string>{"Disable", "Enable"}));
  EXPECT_EQ(ModFile("gui/a.swf"), "sight");
  EXPECT_EQ(ModFile("gui/c.swf"), "(none)");
  EXPECT_EQ(ReadWholeFile(RegisterPathHere()), register_before);

  dialogs_.Expect(testing::DialogStep::ContinueCancel(question, true));
  dialogs_.Expect(testing::DialogStep::Message("安装完成"));
  controller_.Install();

  ExpectScriptFollowed();
  EXPECT_EQ(view_.events.back(), "CloseWindow");
  EXPECT_EQ(ModFile("gui/a.swf"), "new");
  EXPECT_EQ(ModFile("gui/c.swf"), "new");
}

// The unpack folder goes with the window: installing from it then would record files that were
// never copied.
TEST_F(InstallerControllerTest, WindowClosedDuringTheQuestionInstallsNothing) {
  PlaceModFile("gui/a.swf", "game");
  ASSERT_TRUE(StartReady(PackageWith(Ansi("新插件"), {"a.swf", "c.swf"}, "new")));
  dialogs_.Expect(
      testing::DialogStep::ContinueCancel({}, true).Then([this] { controller_.Shutdown(); }));

  controller_.Install();

  ExpectScriptFollowed();
  EXPECT_EQ(ModFile("gui/a.swf"), "game");
  EXPECT_EQ(ModFile("gui/c.swf"), "(none)");
  EXPECT_FALSE(PathExists(RegisterPathHere()));
}

// How many files exist already, how many of them the question names, and the line that says how
// many more there are, if any.
struct LongListCase {
  int existing;
  int named;
  const char* more;
};

void PrintTo(const LongListCase& each, std::ostream* out) { *out << each.existing << " files"; }

class InstallerControllerLongListTest : public InstallerControllerTest,
                                        public ::testing::WithParamInterface<LongListCase> {};

// The box must fit on the screen. Which files come first is the order they are copied in, the
// file system's.
TEST_P(InstallerControllerLongListTest, LongListsAreShortened) {
  std::vector<std::string> files;
  std::set<std::string> file_lines;
  for (int i = 1; i <= GetParam().existing; ++i) {
    files.push_back("f" + std::to_string(i) + ".swf");
    PlaceModFile("gui/" + files.back(), "game");
    file_lines.insert("gui\\" + files.back() + "（游戏自带或手动放入的文件）");
  }
  ASSERT_TRUE(StartReady(PackageWith(Ansi("新插件"), files, "new")));
  dialogs_.Expect(testing::DialogStep::ContinueCancel({}, false));

  controller_.Install();

  ExpectScriptFollowed();
  std::vector<std::string> lines;
  for (const std::string& line : SplitText(dialogs_.log().at(0).text, '\n')) {
    lines.push_back(AnsiToUtf8(line));
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "以下文件将被覆盖：");
  const bool shortened = *GetParam().more != '\0';
  if (shortened) {
    EXPECT_EQ(lines.back(), GetParam().more);
  }
  const std::set<std::string> named(lines.begin() + 1, lines.end() - (shortened ? 1 : 0));
  EXPECT_EQ(named.size(), lines.size() - (shortened ? 2 : 1)) << "a file named twice";
  EXPECT_EQ(named.size(), static_cast<std::size_t>(GetParam().named));
  for (const std::string& line : named) EXPECT_TRUE(file_lines.contains(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(Lengths, InstallerControllerLongListTest,
                         ::testing::Values(LongListCase{16, 16, ""},
                                           LongListCase{17, 15, "……以及另外 2 个文件"},
                                           LongListCase{300, 15, "……以及另外 285 个文件"}),
                         [](const ::testing::TestParamInfo<LongListCase>& info) {
                           return std::to_string(info.param.existing) + "Files";
                         });

}  // namespace
}  // namespace hangar
