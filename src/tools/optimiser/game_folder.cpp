#include "game_folder.h"

#include <windows.h>

namespace hangar::optimiser {

namespace {

// The profile functions take at most this much of a value, as hangar's own reader does.
constexpr DWORD kMaxValueCharacters = 10240;

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\'));
}

// What a "W" function of Windows writes into a buffer whose size it is asked for first; empty
// when it fails.
template <typename Call>
std::wstring Filled(Call call) {
  std::wstring text(call(nullptr, 0), L'\0');
  if (text.empty()) return text;
  const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
  text.resize(length < text.size() ? length : 0);
  return text;
}

// The full and long form of `folder`, as the system names a program inside it, without trailing
// separators: a root "D:\" becomes "D:", so that "D:" + "\" + name is a path in it.
std::wstring CanonicalFolder(const std::wstring& folder) {
  std::wstring full = Filled([&](wchar_t* buffer, DWORD size) {
    return GetFullPathNameW(folder.c_str(), size, buffer, nullptr);
  });
  const std::wstring long_form = Filled(
      [&](wchar_t* buffer, DWORD size) { return GetLongPathNameW(full.c_str(), buffer, size); });
  if (!long_form.empty()) full = long_form;
  while (!full.empty() && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  return full;
}

}  // namespace

std::wstring StoredGameFolder() {
  const std::wstring settings = ProgramFolder() + L"\\配置.ini";
  // hangar writes the file in the ANSI code page, through which Windows reads it here too.
  std::wstring value(kMaxValueCharacters, L'\0');
  value.resize(GetPrivateProfileStringW(L"设置", L"游戏路径", L"", value.data(),
                                        kMaxValueCharacters, settings.c_str()));
  return value.empty() ? value : CanonicalFolder(value);
}

}  // namespace hangar::optimiser
