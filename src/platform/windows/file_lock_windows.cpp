#include <windows.h>

#include <cstdint>

#include "common/native_path.h"
#include "platform/file_lock.h"

namespace hangar {

namespace {

HANDLE FileHandle(long long handle) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle));
}

}  // namespace

FileLock::FileLock(std::string_view lock_path) {
  const HANDLE file = CreateFileW(NativePath(lock_path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // The longest range there is, so that every other lock of the file overlaps it and waits.
  OVERLAPPED from_start{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start)) {
    CloseHandle(file);
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

FileLock::~FileLock() {
  if (handle_ < 0) return;
  // Closing would release the lock too, but only once the system gets round to it.
  OVERLAPPED from_start{};
  UnlockFileEx(FileHandle(handle_), 0, MAXDWORD, MAXDWORD, &from_start);
  CloseHandle(FileHandle(handle_));
}

}  // namespace hangar
