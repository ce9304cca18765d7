#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/native_path.h"
#include "platform/process_by_path.h"
#include "platform/resolved_path.h"
#include "platform/windows/running_processes.h"

namespace hangar {

namespace fs = std::filesystem;

namespace {

// The final path of the process's program file; nothing when the process does not let us read
// its path.
std::optional<fs::path> ProgramOf(HANDLE process) {
  const std::wstring path = ProgramImagePath(process);
  if (path.empty()) return std::nullopt;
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
