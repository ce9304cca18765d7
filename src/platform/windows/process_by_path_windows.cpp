#include <windows.h>
// tlhelp32.h needs the types of windows.h.
#include <tlhelp32.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/native_path.h"
#include "platform/process_by_path.h"
#include "platform/resolved_path.h"

namespace hangar {

namespace fs = std::filesystem;

namespace {

// The longest path the system gives, in characters.
constexpr DWORD kMaxPathCharacters = 32768;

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

// The final path of the process's program file; nothing when the process does not let us read
// its path.
std::optional<fs::path> ProgramOf(HANDLE process) {
  std::wstring path(kMaxPathCharacters, L'\0');
  DWORD length = kMaxPathCharacters;
  if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) return std::nullopt;
  path.resize(length);
  return ResolvedPath(path);
}

bool SameFile(const fs::path& a, const fs::path& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

bool EndProcessRunning(std::string_view program_path) {
  const std::optional<fs::path> program = ResolvedPath(NativePath(program_path));
  if (!program) return false;
  for (const DWORD process_id : RunningProcessIds()) {
    if (process_id == GetCurrentProcessId()) continue;
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, process_id);
    if (process == nullptr) continue;
    const std::optional<fs::path> running = ProgramOf(process);
    const bool ours = running && SameFile(*running, *program);
    const bool ended = ours && TerminateProcess(process, 0) != 0;
    CloseHandle(process);
    if (ours) return ended;
  }
  return false;
}

}  // namespace hangar
