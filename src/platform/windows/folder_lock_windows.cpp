#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "platform/folder_lock.h"
#include "platform/native_path.h"
#include "platform/resolved_path.h"

namespace hangar {

namespace {

HANDLE MutexHandle(long long handle) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle));
}

// The folder's final path in capitals, as the file system compares names: through links and from
// any spelling (8.3 short names, a trailing separator, "." and ".."), one folder gives one name.
std::wstring ComparableFinalPath(std::string_view folder) {
  const std::optional<std::filesystem::path> final_path = ResolvedPath(NativePath(folder));
  if (!final_path) return {};
  const std::wstring& path = final_path->native();
  std::wstring capitals(path.size(), L'\0');
  const int mapped =
      LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, path.data(), static_cast<int>(path.size()),
                   capitals.data(), static_cast<int>(capitals.size()));
  return mapped == static_cast<int>(path.size()) ? capitals : path;
}

// A mutex name is short and has no "\": a 64-bit FNV-1a hash of the path stands for it.
std::wstring MutexName(const std::wstring& full_path) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t unit : full_path) {
    hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211ull;
  }
  wchar_t name[64];
  std::swprintf(name, std::size(name), L"Local\\hangar-folder-%016llx",
                static_cast<unsigned long long>(hash));
  return name;
}

FolderLock::State TryLock(HANDLE mutex) {
  switch (WaitForSingleObject(mutex, 0)) {
    // An abandoned mutex belonged to a process that ended while holding it.
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
      return FolderLock::State::kHeld;
    case WAIT_TIMEOUT:
      return FolderLock::State::kBusy;
    default:
      return FolderLock::State::kFailed;
  }
}

}  // namespace

FolderLock::FolderLock(std::string_view folder) {
  const std::wstring path = NativePath(folder).native();
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  const std::wstring full_path = ComparableFinalPath(folder);
  if (full_path.empty()) return;
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(full_path).c_str());
  if (mutex == nullptr) return;
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
  state_ = TryLock(mutex);
}

FolderLock::~FolderLock() {
  if (handle_ < 0) return;
  if (state_ == State::kHeld) ReleaseMutex(MutexHandle(handle_));
  CloseHandle(MutexHandle(handle_));
}

FolderLock::State FolderLock::TryAgain() {
  if (state_ == State::kBusy) state_ = TryLock(MutexHandle(handle_));
  return state_;
}

}  // namespace hangar
