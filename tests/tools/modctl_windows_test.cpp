// modctl.exe as a player starts it on Windows: a wide command line with Chinese names, a game
// folder with a Chinese name, its output redirected to files, which take the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/native_path.h"
#include "support/package_builder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

struct ModctlRun {
  DWORD exit_code = 1;
  std::string out;  // ANSI
  std::string err;
};

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                      static_cast<int>(wide.size()));
  return wide;
}

// modctl.exe, found from this test program's own folder.
fs::path ModctlProgram() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
  return fs::path(self).parent_path() / MODCTL_RELATIVE_PATH;
}

HANDLE InheritableFile(const fs::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

class ModctlWindowsTest : public ::testing::Test {
 protected:
  // Each argument quoted, as the shell passes a path with blanks.
  ModctlRun Modctl(const std::vector<std::wstring>& arguments,
                   const std::string& version = kVersion) const {
    std::wstring command_line = L"\"" + ModctlProgram().wstring() + L"\" --game \"" +
                                game_.wstring() + L"\" --version \"" + Wide(version) + L"\"";
    for (const std::wstring& argument : arguments) command_line += L" \"" + argument + L"\"";
    const HANDLE out = InheritableFile(root_.native() / "out");
    const HANDLE err = InheritableFile(root_.native() / "err");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    ModctlRun run;
    if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
      WaitForSingleObject(process.hProcess, INFINITE);
      GetExitCodeProcess(process.hProcess, &run.exit_code);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    run.out = ReadWholeFile(AnsiPath(root_.native() / "out")).value_or("");
    run.err = ReadWholeFile(AnsiPath(root_.native() / "err")).value_or("");
    return run;
  }

  // Both in UTF-8.
  std::string Mod(const std::string& version, const std::string& name) const {
    return AnsiPath(game_) + "\\res_mods\\" + Ansi(version) + "\\" + Ansi(name);
  }

  static constexpr char kVersion[] = "0.9.19.0.2";
  testing::TempFolder root_;
  const fs::path game_ = root_.native() / Wide("坦克世界 游戏");
  const fs::path package_ = root_.native() / Wide("瞄准镜 插件.wbp");
};

TEST_F(ModctlWindowsTest, InstallsListsVerifiesMigratesAndUninstallsWithChineseNames) {
  ASSERT_TRUE(CreateFolders(Mod(kVersion, "界面")));
  ASSERT_TRUE(testing::BuildPackage(package_, {.name = Ansi("瞄准镜"),
                                               .version = "1.0",
                                               .author = Ansi("作者"),
                                               .file_list = {Ansi("界面\\准星.txt")},
                                               .files = {{Ansi("界面/准星.txt"), "sight"}}}));

  const ModctlRun info = Modctl({L"info", package_.wstring()});
  EXPECT_EQ(info.exit_code, 0u) << info.err;
  EXPECT_NE(info.out.find(Ansi("名称：瞄准镜")), std::string::npos) << info.out;

  const ModctlRun install = Modctl({L"install", package_.wstring()});
  ASSERT_EQ(install.exit_code, 0u) << install.err;
  ASSERT_TRUE(install.out.ends_with("\n"));
  const std::string install_time =
      SplitText(install.out.substr(0, install.out.size() - 1), '\n').back();
  EXPECT_EQ(ReadWholeFile(Mod(kVersion, "界面\\准星.txt")), "sight");

  const ModctlRun list = Modctl({L"list"});
  EXPECT_EQ(list.out, install_time + "\t" + Ansi("瞄准镜") + "\t1.0\t" + Ansi("作者") + "\n");
  const ModctlRun verify = Modctl({L"verify"});
  EXPECT_EQ(verify.exit_code, 0u) << verify.out;
  EXPECT_NE(verify.out.find(Ansi("完好")), std::string::npos) << verify.out;

  const ModctlRun migrate = Modctl({L"migrate", L"--from", Wide(kVersion), L"--to", L"新版本"});
  EXPECT_EQ(migrate.exit_code, 0u) << migrate.err;
  EXPECT_FALSE(PathExists(Mod(kVersion, "界面\\准星.txt")));
  EXPECT_EQ(ReadWholeFile(Mod("新版本", "界面\\准星.txt")), "sight");

  const ModctlRun uninstall = Modctl({L"uninstall", Wide(install_time)}, "新版本");
  EXPECT_EQ(uninstall.exit_code, 0u) << uninstall.err;
  EXPECT_FALSE(PathExists(Mod("新版本", "界面\\准星.txt")));
}

}  // namespace
}  // namespace hangar
