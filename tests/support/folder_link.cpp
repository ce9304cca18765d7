#include "support/folder_link.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace hangar::testing {

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

bool IsFolderLink(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  constexpr DWORD kLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kLink) == kLink;
}

bool RunningUnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Without the test's output handles, which would show what the command says.
void RunAndWait(std::wstring command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return;
  }
  WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// Wine makes no reparse point through any call, but it shows a Unix symbolic link to a folder
// as one, and a Unix program that it starts can make such a link. Wine gives no handle to wait
// for such a program: the folder's change notification tells when the link is there.
bool MakeUnixLink(const fs::path& link, const fs::path& target) {
  const fs::path folder = link.parent_path();
  const HANDLE change = FindFirstChangeNotificationW(
      folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_FILE_NAME);
  if (change == INVALID_HANDLE_VALUE) return false;
  std::wstring command_line = L"/bin/ln -s " + target.lexically_relative(folder).generic_wstring() +
                              L" " + link.filename().wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, folder.c_str(), &startup, &process) != 0;
  while (started && !IsFolderLink(link) && WaitForSingleObject(change, 60000) == WAIT_OBJECT_0) {
    FindNextChangeNotification(change);
  }
  FindCloseChangeNotification(change);
  return IsFolderLink(link);
}

}  // namespace

bool MakeFolderLink(const fs::path& link, const fs::path& target) {
  RunAndWait(L"cmd.exe /c mklink /J \"" + link.wstring() + L"\" \"" + target.wstring() + L"\"");
  if (IsFolderLink(link)) return true;
  return RunningUnderWine() && MakeUnixLink(link, target);
}

#else

bool MakeFolderLink(const fs::path& link, const fs::path& target) {
  std::error_code ec;
  fs::create_directory_symlink(target, link, ec);
  return !ec;
}

#endif

}  // namespace hangar::testing
