#include "game_folder.h"

#include <windows.h>

#include "config/file_places.h"
#include "config/setting_keys.h"
#include "config/settings.h"
#include "platform/windows/wide_text.h"

namespace hangar::optimiser {

namespace {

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
  // Where the settings lie does not change while the tool runs.
  static const Settings settings(WorkFolderProgramSettingsFile());
  const std::string value = settings.ReadSetting(keys::kSectionSettings, keys::kGamePath);
  return value.empty() ? std::wstring() : CanonicalFolder(AnsiToWide(value));
}

}  // namespace hangar::optimiser
