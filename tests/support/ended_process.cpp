#include "support/ended_process.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace hangar::testing {

#ifdef _WIN32

long EndedProcessId() {
  wchar_t program[MAX_PATH];
  if (GetModuleFileNameW(nullptr, program, MAX_PATH) == 0) return 0;
  std::wstring command_line = L"\"" + std::wstring(program) + L"\" --gtest_filter=-*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(program, command_line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &child)) {
    return 0;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return static_cast<long>(child.dwProcessId);
}

#else

long EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  if (child < 0) return 0;
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<long>(child);
}

#endif

}  // namespace hangar::testing
