// A program that a Windows test starts, and ends with the test when it still runs. Header only:
// only the tests of Windows use it.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace hangar::testing {

class ChildProgram {
 public:
  // Starts `program` without arguments, on the desktop of that name when one is given.
  explicit ChildProgram(const std::filesystem::path& program, std::wstring desktop = {}) {
    std::wstring command_line = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // No standard handles: a helper that Wine starts for the program would inherit them, and
    // hold the test runner's output open.
    startup.dwFlags = STARTF_USESTDHANDLES;
    if (!desktop.empty()) startup.lpDesktop = desktop.data();
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process_)) {
      process_ = {};
    }
  }
  ~ChildProgram() {
    if (process_.hProcess == nullptr) return;
    if (!EndsWithin(0)) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool Started() const { return process_.hProcess != nullptr; }
  DWORD Id() const { return process_.dwProcessId; }
  HANDLE Handle() const { return process_.hProcess; }
  // True once the program has ended, waiting at most `milliseconds` for it.
  bool EndsWithin(DWORD milliseconds) const {
    return WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0;
  }
  // The exit code of a program that has ended; nothing while it runs.
  std::optional<DWORD> ExitCode() const {
    DWORD code = 0;
    if (!EndsWithin(0) || !GetExitCodeProcess(process_.hProcess, &code)) return std::nullopt;
    return code;
  }

 private:
  PROCESS_INFORMATION process_{};
};

}  // namespace hangar::testing
