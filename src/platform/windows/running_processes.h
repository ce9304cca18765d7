// The processes running on this machine, as the Windows tool-help snapshot lists them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace hangar {

std::vector<DWORD> RunningProcessIds();

// The full path of the process's program file; empty when the process does not let us read it.
// `process` needs PROCESS_QUERY_LIMITED_INFORMATION.
std::wstring ProgramImagePath(HANDLE process);

}  // namespace hangar
