#include "game_processes.h"

#include <windows.h>

#include <string>

#include "platform/windows/running_processes.h"

namespace hangar::optimiser {

namespace {

// The full path of the process's program file; empty when the process does not let us read it.
std::wstring ProgramPath(DWORD process_id) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  if (process == nullptr) return {};
  std::wstring path = ProgramImagePath(process);
  CloseHandle(process);
  return path;
}

bool LiesIn(const std::wstring& path, const std::wstring& folder) {
  const int length = static_cast<int>(folder.size());
  return path.size() > folder.size() && path[folder.size()] == L'\\' &&
         CompareStringOrdinal(path.c_str(), length, folder.c_str(), length, TRUE) == CSTR_EQUAL;
}

bool EmptyWorkingSet(DWORD process_id) {
  const HANDLE process = OpenProcess(PROCESS_SET_QUOTA, FALSE, process_id);
  if (process == nullptr) return false;
  // Both limits -1: the system takes every page it can out of the working set.
  const bool emptied =
      SetProcessWorkingSetSize(process, static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1)) != 0;
  CloseHandle(process);
  return emptied;
}

}  // namespace

int TrimGameProcesses(const std::wstring& game_folder) {
  if (game_folder.empty()) return 0;
  int trimmed = 0;
  for (const DWORD process_id : RunningProcessIds()) {
    if (LiesIn(ProgramPath(process_id), game_folder) && EmptyWorkingSet(process_id)) ++trimmed;
  }
  return trimmed;
}

}  // namespace hangar::optimiser
