// Another holder of a folder's lock, as another program would be: it takes the lock on a thread
// of its own (on Windows a lock belongs to its thread) and keeps it until Release or the end.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/folder_lock.h"

namespace hangar::testing {

class LockHolder {
 public:
  // Returns once the holder has tried to take the lock.
  explicit LockHolder(std::string folder);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  FolderLock::State state() const { return state_; }
  // Gives the lock back and waits until it is given.
  void Release();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool tried_ = false;
  bool release_ = false;
  FolderLock::State state_ = FolderLock::State::kFailed;
  std::thread thread_;
};

}  // namespace hangar::testing
