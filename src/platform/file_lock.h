#pragma once

#include <string_view>

namespace hangar {

// An exclusive lock on a lock file, held across processes until the object is destroyed.
// Blocks until the lock is had; `Held()` is false when the lock file could not be opened.
class FileLock {
 public:
  explicit FileLock(std::string_view lock_path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return handle_ >= 0; }

 private:
  // A file descriptor, or a Windows file handle; -1 without the lock.
  long long handle_ = -1;
};

}  // namespace hangar
