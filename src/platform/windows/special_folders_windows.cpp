#include <shlobj.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "common/native_path.h"
#include "platform/special_folders.h"
#include "platform/windows/wide_text.h"

namespace hangar {

namespace {

std::string WithTrailingSeparator(std::wstring_view folder) {
  std::string text = WideToAnsi(folder);
  if (!EndsWithSeparator(text)) text.push_back('\\');
  return text;
}

}  // namespace

std::string DesktopFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(
          SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, folder))) {
    return {};
  }
  return WithTrailingSeparator(folder);
}

std::string TempFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return {};
  return WithTrailingSeparator(std::wstring_view(folder, length));
}

}  // namespace hangar
