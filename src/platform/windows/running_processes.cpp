#include "platform/windows/running_processes.h"

// tlhelp32.h needs the types of windows.h.
#include <tlhelp32.h>

namespace hangar {

namespace {

// The longest path the system gives, in characters.
constexpr DWORD kMaxPathCharacters = 32768;

}  // namespace

std::vector<DWORD> RunningProcessIds() {
  std::vector<DWORD> ids;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    ids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return ids;
}

std::wstring ProgramImagePath(HANDLE process) {
  std::wstring path(kMaxPathCharacters, L'\0');
  DWORD length = kMaxPathCharacters;
  if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) length = 0;
  path.resize(length);
  return path;
}

}  // namespace hangar
