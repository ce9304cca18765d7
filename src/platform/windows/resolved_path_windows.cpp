#include <windows.h>
#include <winternl.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/resolved_path.h"
#include "platform/windows/long_path.h"

namespace hangar {

namespace fs = std::filesystem;

namespace {

// Wine's GetFinalPathNameByHandleW gives up on a path longer than MAX_PATH. The name of the file
// object that it reads its answer from has no such limit, and under Wine it is the DOS path after
// "\??\"; on Windows it names a device, and the answer is nothing.
std::optional<std::wstring> DosObjectName(HANDLE handle) {
  constexpr auto kObjectNameInformation = static_cast<OBJECT_INFORMATION_CLASS>(1);
  constexpr ULONG kSize = sizeof(UNICODE_STRING) + 32768 * sizeof(wchar_t);
  std::vector<UNICODE_STRING> buffer(kSize / sizeof(UNICODE_STRING) + 1);
  ULONG length = 0;
  // A status below zero is an error.
  if (NtQueryObject(handle, kObjectNameInformation, buffer.data(), kSize, &length) < 0) {
    return std::nullopt;
  }
  const std::wstring_view name(buffer[0].Buffer, buffer[0].Length / sizeof(wchar_t));
  constexpr std::wstring_view kDosDevices = L"\\??\\";
  if (!name.starts_with(kDosDevices)) return std::nullopt;
  return std::wstring(name.substr(kDosDevices.size()));
}

std::optional<std::wstring> FinalPathOf(HANDLE handle) {
  std::wstring final_path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, final_path.data(),
                                           static_cast<DWORD>(final_path.size()), VOLUME_NAME_DOS);
  if (length >= final_path.size()) {
    final_path.resize(length);
    length = GetFinalPathNameByHandleW(handle, final_path.data(),
                                       static_cast<DWORD>(final_path.size()), VOLUME_NAME_DOS);
  }
  if (length == 0) return DosObjectName(handle);
  if (length >= final_path.size()) return std::nullopt;
  final_path.resize(length);
  return final_path;
}

// The final path of an existing file or folder, given in the usual form, through every junction
// and symbolic link, in the usual "C:\..." or "\\server\share\..." form.
std::optional<fs::path> FinalPath(const fs::path& existing) {
  const HANDLE handle = CreateFileW(LongPath(existing.native()).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<std::wstring> final_path = FinalPathOf(handle);
  CloseHandle(handle);
  if (!final_path) return std::nullopt;
  return fs::path(WithoutLongPathPrefix(*final_path));
}

enum class Presence { kThere, kMissing, kUnknown };

// Whether anything has that name, a link that leads nowhere included: such a link is never taken
// for a missing name that could be made.
Presence PresenceOf(const fs::path& path) {
  if (GetFileAttributesW(LongPath(path.native()).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return Presence::kThere;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Presence::kMissing;
  return Presence::kUnknown;
}

}  // namespace

// The walk works on the usual form, which std::filesystem takes apart correctly (it reads
// "\\?\C:\..." as a relative path), and each system call gets the long form, which has no length
// limit.
std::optional<fs::path> ResolvedPath(const fs::path& path) {
  const std::optional<std::wstring> full = FullPath(WithoutLongPathPrefix(path.native()));
  if (!full) return std::nullopt;
  fs::path existing(*full);
  std::vector<fs::path> missing;
  for (Presence presence = PresenceOf(existing); presence != Presence::kThere;
       presence = PresenceOf(existing)) {
    if (presence == Presence::kUnknown || !existing.has_relative_path()) return std::nullopt;
    if (!existing.filename().empty()) missing.push_back(existing.filename());
    existing = existing.parent_path();
  }
  std::optional<fs::path> resolved = FinalPath(existing);
  if (!resolved) return std::nullopt;
  for (auto name = missing.rbegin(); name != missing.rend(); ++name) *resolved /= *name;
  return resolved;
}

}  // namespace hangar
