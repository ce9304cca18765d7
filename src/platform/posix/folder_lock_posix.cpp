#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folder_lock.h"
#include "platform/native_path.h"

namespace hangar {

namespace {

FolderLock::State TryLock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock::State::kHeld;
    switch (errno) {
      case EINTR:
        continue;
      case EWOULDBLOCK:
        return FolderLock::State::kBusy;
      case ENOLCK:
      case EOPNOTSUPP:
        return FolderLock::State::kUnsupported;
      default:
        return FolderLock::State::kFailed;
    }
  }
}

}  // namespace

FolderLock::FolderLock(std::string_view folder) {
  const int fd = ::open(NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  handle_ = fd;
  state_ = TryLock(fd);
}

FolderLock::~FolderLock() {
  // Closing the descriptor gives the lock back.
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

FolderLock::State FolderLock::TryAgain() {
  if (state_ == State::kBusy) state_ = TryLock(static_cast<int>(handle_));
  return state_;
}

}  // namespace hangar
