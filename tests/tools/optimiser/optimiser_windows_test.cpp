// wot.exe as a player runs it: beside a 配置.ini that names the game folder, or in the user's work
// folder with the settings in the user's configuration folder, with a stand-in of the game
// running in that folder and another program in a folder whose name starts alike.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "config/setting_keys.h"
#include "config/settings.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
#include "platform/special_folders.h"
#include "platform/windows/wide_text.h"
#include "support/child_program_windows.h"
#include "support/temp_folder.h"
#include "tools/optimiser/optimiser_controls.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using optimiser::kStatusLabel;
using optimiser::kTrimButton;

constexpr DWORD kTimeoutMs = 20000;
constexpr wchar_t kDesktop[] = L"hangar-optimiser-test";

// Under Wine without a display, windows need Wine's null display driver, which a desktop that is
// started after it has been chosen uses. Elsewhere the desktop only keeps the window out of
// sight.
void UseDesktopForWindows() {
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr) {
    HKEY drivers = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Drivers", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &drivers, nullptr),
              ERROR_SUCCESS);
    const wchar_t null_driver[] = L"null";
    RegSetValueExW(drivers, L"Graphics", 0, REG_SZ, reinterpret_cast<const BYTE*>(null_driver),
                   sizeof(null_driver));
    RegCloseKey(drivers);
  }
  const HDESK desktop = CreateDesktopW(kDesktop, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  ASSERT_NE(desktop, nullptr);
  // This thread looks for the tool's window on the tool's desktop.
  ASSERT_TRUE(SetThreadDesktop(desktop));
}

std::wstring ControlText(HWND window, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(window, id, text, 256);
  return text;
}

// The tool's window, once it has one. Wine may tell that the program waits for input before its
// window exists, so the window itself is waited for.
HWND ToolWindow(const testing::ChildProgram& tool) {
  const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
  for (;;) {
    const HWND window = FindWindowW(optimiser::kWindowClass, nullptr);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (window != nullptr && owner == tool.Id()) return window;
    if (GetTickCount64() > deadline || tool.EndsWithin(20)) return nullptr;
  }
}

// Starts the tool at `program`, presses "立即整理" and gives what the tool then says it did. The
// tool must end with exit code 0 when its window is closed.
std::wstring StatusAfterTrim(const fs::path& program) {
  const testing::ChildProgram tool(program, kDesktop);
  EXPECT_TRUE(tool.Started());
  const HWND window = ToolWindow(tool);
  if (window == nullptr) {
    ADD_FAILURE() << "wot.exe shows no window";
    return {};
  }
  EXPECT_EQ(ControlText(window, optimiser::kMemoryLabel).rfind(L"内存使用：", 0), 0u);
  SendMessageW(GetDlgItem(window, kTrimButton), BM_CLICK, 0, 0);
  const std::wstring status = ControlText(window, kStatusLabel);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(tool.EndsWithin(kTimeoutMs));
  EXPECT_EQ(tool.ExitCode(), 0u);
  return status;
}

std::string Utf8(const std::wstring& text) { return EncodeText(text, CP_UTF8).value_or("?"); }

struct Folders {
  testing::TempFolder temp;
  fs::path run = temp.native() / "run";
  fs::path game = temp.native() / NativePath(Ansi("坦克世界"));
  fs::path alike = temp.native() / NativePath(Ansi("坦克世界2"));
};

TEST(OptimiserTest, TrimsTheGamesProcessesOnlyAndEndsOnClose) {
  Folders folders;
  for (const fs::path& folder : {folders.run, folders.game, folders.alike}) {
    fs::create_directory(folder);
  }
  fs::copy_file(OPTIMISER_PATH, folders.run / "wot.exe");
  fs::copy_file(IDLE_PROBE_PATH, folders.game / "WorldOfTanks.exe");
  fs::copy_file(IDLE_PROBE_PATH, folders.alike / "WorldOfTanks.exe");
  Settings settings(AnsiPath(folders.run / NativePath(Ansi("配置.ini"))));
  // As typed, with a separator at the end.
  ASSERT_TRUE(settings.WriteSetting(keys::kSectionSettings, keys::kGamePath,
                                    AnsiPath(folders.game) + "\\"));
  const testing::ChildProgram game(folders.game / "WorldOfTanks.exe");
  const testing::ChildProgram other(folders.alike / "WorldOfTanks.exe");
  ASSERT_TRUE(game.Started() && other.Started());
  UseDesktopForWindows();

  const std::wstring status = StatusAfterTrim(folders.run / "wot.exe");
  EXPECT_EQ(status.rfind(L"已整理 1 个游戏进程", 0), 0u) << Utf8(status);
  EXPECT_FALSE(game.EndsWithin(0));
  EXPECT_FALSE(other.EndsWithin(0));
}

// The user's "hangar" folders for settings and work, made by the test and removed with all in
// them afterwards.
class UserFolders {
 public:
  UserFolders()
      : config_(NativePath(UserConfigFolder()) / "hangar"),
        work_(NativePath(UserCacheFolder()) / "hangar") {}
  ~UserFolders() {
    std::error_code error;
    if (made_) {
      fs::remove_all(config_, error);
      fs::remove_all(work_, error);
    }
  }
  UserFolders(const UserFolders&) = delete;
  UserFolders& operator=(const UserFolders&) = delete;

  // False when either is there already: they are a real user's.
  bool Make() {
    if (fs::exists(config_) || fs::exists(work_)) return false;
    made_ = true;
    return fs::create_directories(config_) && fs::create_directories(work_);
  }
  const fs::path& config() const { return config_; }
  const fs::path& work() const { return work_; }

 private:
  fs::path config_;
  fs::path work_;
  bool made_ = false;
};

// Programs in a folder that they cannot write keep their settings in the user's configuration
// folder and write the tool into the user's work folder; the tool reads their settings there.
TEST(OptimiserTest, InTheUsersWorkFolderReadsTheSettingsInTheUsersConfigurationFolder) {
  UserFolders user;
  if (!user.Make()) GTEST_SKIP() << "the user's hangar folders exist already";
  Folders folders;
  fs::create_directory(folders.game);
  fs::copy_file(OPTIMISER_PATH, user.work() / "wot.exe");
  fs::copy_file(IDLE_PROBE_PATH, folders.game / "WorldOfTanks.exe");
  Settings settings(AnsiPath(user.config() / NativePath(Ansi("配置.ini"))));
  ASSERT_TRUE(
      settings.WriteSetting(keys::kSectionSettings, keys::kGamePath, AnsiPath(folders.game)));
  const testing::ChildProgram game(folders.game / "WorldOfTanks.exe");
  ASSERT_TRUE(game.Started());
  UseDesktopForWindows();

  const std::wstring status = StatusAfterTrim(user.work() / "wot.exe");
  EXPECT_EQ(status.rfind(L"已整理 1 个游戏进程", 0), 0u) << Utf8(status);
}

}  // namespace
}  // namespace hangar
