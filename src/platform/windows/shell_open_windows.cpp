#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "platform/shell_open.h"
#include "platform/windows/com_apartment.h"
#include "platform/windows/wide_text.h"

namespace hangar {

bool ShellOpen(std::string_view target) {
  if (target.empty()) return false;
  // The handler of a document type may be a shell extension, which is a COM object.
  const ComApartment com;
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", AnsiToWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // Values above 32 mean success.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool OpenWindowsProgram(std::string_view program) { return ShellOpen(program); }

bool CanRunWindowsPrograms() { return true; }

}  // namespace hangar
