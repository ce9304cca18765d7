#include "support/lock_holder.h"

#include <utility>

namespace hangar::testing {

LockHolder::LockHolder(std::string folder) {
  thread_ = std::thread([this, folder = std::move(folder)] {
    FolderLock lock(folder);
    std::unique_lock guard(mutex_);
    state_ = lock.state();
    tried_ = true;
    changed_.notify_all();
    changed_.wait(guard, [this] { return release_; });
  });
  std::unique_lock guard(mutex_);
  changed_.wait(guard, [this] { return tried_; });
}

LockHolder::~LockHolder() { Release(); }

void LockHolder::Release() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard guard(mutex_);
    release_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

}  // namespace hangar::testing
