#include <windows.h>

#include <string>

#include "platform/file_association.h"
#include "platform/windows/wide_text.h"

namespace hangar {

namespace {

// Creates the key under HKEY_CLASSES_ROOT when it is missing and sets its default value.
bool SetDefaultValue(const std::wstring& key, const std::wstring& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  const LONG result = RegSetValueExW(handle, nullptr, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(value.c_str()), bytes);
  RegCloseKey(handle);
  return result == ERROR_SUCCESS;
}

// A "\" in the suffix would turn the suffix's key into a key below another one.
bool IsOneKeyName(const std::wstring& suffix) { return suffix.find(L'\\') == std::wstring::npos; }

}  // namespace

std::string InstallerFileName() { return "modsetup.exe"; }

bool WriteFileAssociation(std::string_view program, std::string_view suffix) {
  const std::wstring name = AnsiToWide(suffix);
  if (!IsOneKeyName(name)) return false;
  const std::wstring path = AnsiToWide(program);
  const std::wstring type = name + L".qorv";
  return SetDefaultValue(L"." + name, type) && SetDefaultValue(type + L"\\shell\\open", L"打开") &&
         SetDefaultValue(type + L"\\shell\\open\\command", L"\"" + path + L"\"  \"%1\"") &&
         SetDefaultValue(type + L"\\DefaultIcon", path + L",0");
}

bool ClearFileAssociation(std::string_view suffix) {
  const std::wstring name = AnsiToWide(suffix);
  return IsOneKeyName(name) && SetDefaultValue(L"." + name, L"");
}

bool RestoreFileAssociation(std::string_view suffix) {
  const std::wstring name = AnsiToWide(suffix);
  return IsOneKeyName(name) && SetDefaultValue(L"." + name, name + L"file");
}

}  // namespace hangar
