#include <windows.h>
// These need the types of windows.h.
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>
#include <string>

#include "platform/file_association.h"
#include "platform/windows/long_path.h"
#include "platform/windows/wide_text.h"

namespace hangar {

namespace {

// The user's own classes. HKEY_CLASSES_ROOT shows them above the machine's, but a key created
// through it lands under HKEY_LOCAL_MACHINE, which only administrators may write.
constexpr wchar_t kUserClasses[] = L"Software\\Classes\\";

// Creates the key under the user's classes when it is missing and sets its default value.
bool SetDefaultValue(const std::wstring& key, const std::wstring& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, (kUserClasses + key).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  const LONG result = RegSetValueExW(handle, nullptr, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(value.c_str()), bytes);
  RegCloseKey(handle);
  return result == ERROR_SUCCESS;
}

// Explorer keeps what it knows of the associations until it is told that they changed.
void AnnounceChange() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

// A "\" in the suffix would turn the suffix's key into a key below another one.
bool IsOneKeyName(const std::wstring& suffix) { return suffix.find(L'\\') == std::wstring::npos; }

// The command that the shell runs for a double-click on a file of the suffix; "" for none. An
// unknown suffix would otherwise give the command of the "Open with" dialog.
std::wstring ShellCommand(const std::wstring& dotted_suffix) {
  constexpr ASSOCF kFlags = ASSOCF_INIT_IGNOREUNKNOWN;
  DWORD size = 0;
  if (AssocQueryStringW(kFlags, ASSOCSTR_COMMAND, dotted_suffix.c_str(), nullptr, nullptr, &size) !=
      S_FALSE) {
    return {};
  }
  std::wstring command(size, L'\0');
  if (AssocQueryStringW(kFlags, ASSOCSTR_COMMAND, dotted_suffix.c_str(), nullptr, command.data(),
                        &size) != S_OK) {
    return {};
  }
  command.resize(std::wcslen(command.c_str()));
  return command;
}

// The command's first word, as CreateProcess takes it for the program.
std::wstring CommandProgram(const std::wstring& command) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(command.c_str(), &count);
  if (words == nullptr) return {};
  std::wstring program = count > 0 ? words[0] : L"";
  LocalFree(words);
  return program;
}

// A program named by its full path must be there; a bare name is left to the system's search.
bool IsThereOrSearched(const std::wstring& program) {
  return PathIsRelativeW(program.c_str()) ||
         GetFileAttributesW(LongPath(program).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::string InstallerFileName() { return "modsetup.exe"; }

bool WriteFileAssociation(std::string_view program, std::string_view suffix) {
  const std::wstring name = AnsiToWide(suffix);
  if (!IsOneKeyName(name)) return false;
  const std::wstring path = AnsiToWide(program);
  const std::wstring type = name + L".qorv";
  const bool written =
      SetDefaultValue(L"." + name, type) && SetDefaultValue(type + L"\\shell\\open", L"打开") &&
      SetDefaultValue(type + L"\\shell\\open\\command", L"\"" + path + L"\"  \"%1\"") &&
      SetDefaultValue(type + L"\\DefaultIcon", path + L",0");
  AnnounceChange();
  return written;
}

bool ClearFileAssociation(std::string_view suffix) {
  const std::wstring name = AnsiToWide(suffix);
  if (!IsOneKeyName(name)) return false;
  const bool written = SetDefaultValue(L"." + name, L"");
  AnnounceChange();
  return written;
}

bool RestoreFileAssociation(std::string_view suffix) {
  const std::wstring name = AnsiToWide(suffix);
  if (!IsOneKeyName(name)) return false;
  const bool written = SetDefaultValue(L"." + name, name + L"file");
  AnnounceChange();
  return written;
}

std::optional<std::string> ReadFileAssociation(std::string_view suffix) {
  const std::wstring name = AnsiToWide(suffix);
  if (!IsOneKeyName(name)) return std::nullopt;
  const std::wstring command = ShellCommand(L"." + name);
  if (command.empty()) return std::nullopt;
  const std::wstring program = CommandProgram(command);
  if (program.empty() || !IsThereOrSearched(program)) return std::nullopt;
  return WideToAnsi(program);
}

}  // namespace hangar
