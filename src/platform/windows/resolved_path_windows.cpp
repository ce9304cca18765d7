#include <windows.h>

#include <string>
#include <system_error>

#include "platform/resolved_path.h"

namespace hangar {

namespace fs = std::filesystem;

namespace {

// The final path of an existing file or folder, through every junction and symbolic link, in
// the usual "C:\..." or "\\server\share\..." form.
std::optional<fs::path> FinalPath(const fs::path& existing) {
  const HANDLE handle =
      CreateFileW(existing.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring final_path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, final_path.data(),
                                           static_cast<DWORD>(final_path.size()), VOLUME_NAME_DOS);
  if (length >= final_path.size()) {
    final_path.resize(length);
    length = GetFinalPathNameByHandleW(handle, final_path.data(),
                                       static_cast<DWORD>(final_path.size()), VOLUME_NAME_DOS);
  }
  CloseHandle(handle);
  if (length == 0 || length >= final_path.size()) return std::nullopt;
  final_path.resize(length);
  if (final_path.starts_with(L"\\\\?\\UNC\\")) {
    final_path.replace(0, 8, L"\\\\");
  } else if (final_path.starts_with(L"\\\\?\\")) {
    final_path.erase(0, 4);
  }
  return fs::path(final_path);
}

}  // namespace

std::optional<fs::path> ResolvedPath(const fs::path& path) {
  // Made absolute by the system, which also removes "." and "..", also from a "\\?\" path.
  std::error_code ec;
  fs::path existing = fs::absolute(path, ec);
  if (ec) return std::nullopt;
  fs::path missing;
  while (!fs::exists(existing, ec)) {
    if (!existing.has_relative_path()) return std::nullopt;
    missing = existing.filename() / missing;
    existing = existing.parent_path();
  }
  const std::optional<fs::path> resolved = FinalPath(existing);
  if (!resolved) return std::nullopt;
  return missing.empty() ? *resolved : *resolved / missing;
}

}  // namespace hangar
