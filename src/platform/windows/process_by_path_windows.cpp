#include <windows.h>
// tlhelp32.h needs the types of windows.h.
#include <tlhelp32.h>

#include <optional>
#include <string>

#include "platform/process_by_name.h"
#include "platform/windows/wide_text.h"

namespace hangar {

namespace {

std::optional<DWORD> FirstProcessNamed(const std::wstring& name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<DWORD> found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry)) {
    if (CompareStringOrdinal(entry.szExeFile, -1, name.c_str(), -1, TRUE) == CSTR_EQUAL) {
      found = entry.th32ProcessID;
    }
  }
  CloseHandle(snapshot);
  return found;
}

}  // namespace

bool EndFirstProcessNamed(std::string_view file_name) {
  const std::optional<DWORD> process_id = FirstProcessNamed(AnsiToWide(file_name));
  if (!process_id) return false;
  const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, *process_id);
  if (process == nullptr) return false;
  const bool ended = TerminateProcess(process, 0) != 0;
  CloseHandle(process);
  return ended;
}

}  // namespace hangar
