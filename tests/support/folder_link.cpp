#include "support/folder_link.h"

#ifdef _WIN32
#include <windows.h>

#include <string>

#include "platform/windows/long_path.h"
#endif

namespace hangar::testing {

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

// In the long form, so that a link in a deep game folder is in reach.
std::wstring SystemPath(const fs::path& path) { return LongPath(path.wstring()); }

bool IsFolderLink(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  constexpr DWORD kLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kLink) == kLink;
}

using UnixFileName = char*(CDECL*)(const wchar_t*);

// Wine's own call that names the Unix file behind a Windows path; none outside Wine.
UnixFileName UnixFileNameCall() {
  return reinterpret_cast<UnixFileName>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

std::wstring UnixPath(UnixFileName unix_file_name, const fs::path& path) {
  char* const name = unix_file_name(SystemPath(path).c_str());
  if (name == nullptr) return {};
  // The Unix path is UTF-8, not in the ANSI code page that std::filesystem would decode it from.
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), static_cast<int>(wide.size()));
  HeapFree(GetProcessHeap(), 0, name);
  if (!wide.empty()) wide.pop_back();
  return wide;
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
// for such a program: the folder's change notification tells when the link is there. The link
// names its target by its Unix path, as the folder may be too deep to start a program in.
bool MakeUnixLink(UnixFileName unix_file_name, const fs::path& link, const fs::path& target) {
  const std::wstring unix_link = UnixPath(unix_file_name, link);
  const std::wstring unix_target = UnixPath(unix_file_name, target);
  if (unix_link.empty() || unix_target.empty()) return false;
  const HANDLE change =
      FindFirstChangeNotificationW(SystemPath(link.parent_path()).c_str(), FALSE,
                                   FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_FILE_NAME);
  if (change == INVALID_HANDLE_VALUE) return false;
  std::wstring command_line = L"/bin/ln -s \"" + unix_target + L"\" \"" + unix_link + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &startup, &process) != 0;
  while (started && !IsFolderLink(link) && WaitForSingleObject(change, 60000) == WAIT_OBJECT_0) {
    FindNextChangeNotification(change);
  }
  FindCloseChangeNotification(change);
  return IsFolderLink(link);
}

}  // namespace

// std::filesystem takes the long form apart wrongly: the paths are used in the usual form.
bool MakeFolderLink(const fs::path& long_link, const fs::path& long_target) {
  const fs::path link = WithoutLongPathPrefix(long_link.native());
  const fs::path target = WithoutLongPathPrefix(long_target.native());
  RunAndWait(L"cmd.exe /c mklink /J \"" + link.wstring() + L"\" \"" + target.wstring() + L"\"");
  if (IsFolderLink(link)) return true;
  const UnixFileName unix_file_name = UnixFileNameCall();
  return unix_file_name != nullptr && MakeUnixLink(unix_file_name, link, target);
}

#else

bool MakeFolderLink(const fs::path& link, const fs::path& target) {
  std::error_code ec;
  fs::create_directory_symlink(target, link, ec);
  return !ec;
}

#endif

}  // namespace hangar::testing
