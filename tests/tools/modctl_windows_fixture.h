// modctl.exe as a player starts it on Windows: a wide command line with Chinese names, a game
// folder with a Chinese name, its output redirected to files, which take the ANSI code page.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "support/game_layout_of.h"
#include "support/temp_folder.h"

namespace hangar::testing {

struct ModctlRun {
  // This value stays when the process cannot be started, so such a run reads as failed and not as
  // a success.
  DWORD exit_code = 1;
  std::string out;  // ANSI
  std::string err;
};

inline std::wstring Wide(const std::string& utf8) {
  // The first call has no buffer and only returns the length needed; the second fills the string.
  // The size is passed explicitly, so no closing zero is counted.
  std::wstring wide(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                      static_cast<int>(wide.size()));
  return wide;
}

// modctl.exe, found from this test program's own folder.
inline std::filesystem::path ModctlProgram() {
  std::wstring self(MAX_PATH, L'\0');
  // The call returns the number of characters written, and resizing to it cuts off the unused
  // zeros.
  self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
  return std::filesystem::path(self).parent_path() / MODCTL_RELATIVE_PATH;
}

inline HANDLE InheritableFile(const std::filesystem::path& path) {
  // TRUE makes the handle inheritable; without it the child could not write to the file. The
  // caller has to close the handle.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

class ModctlWindowsFixture : public ::testing::Test {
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
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant. The TRUE passes the inheritable handles on.
    if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
      // Asked before the process has ended, GetExitCodeProcess would give STILL_ACTIVE instead of
      // the real code.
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
    // The path of the game folder is already in the ANSI code page, so the UTF-8 parts are
    // converted before they are joined to it.
    return AnsiPath(game_) + "\\res_mods\\" + Ansi(version) + "\\" + Ansi(name);
  }

  static constexpr auto& kVersion = kTestGameVersion;
  TempFolder root_;
  // Built from root_, which must therefore stay declared above it.
  const std::filesystem::path game_ = root_.native() / Wide("坦克世界 游戏");
};

}  // namespace hangar::testing
