#include <shlobj.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "common/path_text.h"
#include "platform/special_folders.h"
#include "platform/windows/wide_text.h"

namespace hangar {

namespace {

std::string WithTrailingSeparator(std::wstring_view folder) {
  std::string text = WideToAnsi(folder);
  if (!EndsWithSeparator(text)) text.push_back('\\');
  return text;
}

std::string ShellFolder(int csidl) {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
  return WithTrailingSeparator(folder);
}

}  // namespace

std::string DesktopFolder() { return ShellFolder(CSIDL_DESKTOPDIRECTORY); }

std::string UserConfigFolder() { return ShellFolder(CSIDL_APPDATA); }

std::string UserCacheFolder() { return ShellFolder(CSIDL_LOCAL_APPDATA); }

std::string TempFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return {};
  return WithTrailingSeparator(std::wstring_view(folder, length));
}

}  // namespace hangar
