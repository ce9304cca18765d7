#pragma once

#include <string_view>

namespace hangar {

// An exclusive lock on a folder, across the processes of the machine, that leaves nothing on
// disk: on POSIX an flock of the folder itself, on Windows a mutex named after the folder's final
// path, through links and whatever the spelling. Taken without waiting. On Windows the lock belongs
// to the thread that took it: it gives it back, and a second lock of the same folder on that thread
// is held at once.
class FolderLock {
 public:
  enum class State {
    kHeld,         // this object holds the lock
    kBusy,         // someone else holds it
    kUnsupported,  // the file system cannot lock (a share without a lock service)
    kFailed,       // the folder cannot be opened
  };

  explicit FolderLock(std::string_view folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }

  // Tries once more after kBusy; any other state stays as it is.
  State TryAgain();

 private:
  // A file descriptor of the folder, or a Windows mutex handle; -1 when there is none.
  long long handle_ = -1;
  State state_ = State::kFailed;
};

}  // namespace hangar
