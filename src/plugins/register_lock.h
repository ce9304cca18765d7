// The lock that serialises load-change-save of a register across processes: the lock of the
// folder that keeps it, so that the player's game folder gets no lock file.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "platform/folder_lock.h"
#include "plugins/game_layout.h"

namespace hangar {

// How long a change waits while another program holds the register, and how it passes the time
// between tries: a program with windows keeps them painted and answering.
struct LockWait {
  std::chrono::milliseconds limit{30000};
  std::function<void(std::chrono::milliseconds)> pause;  // sleeps when empty
};

class RegisterLock {
 public:
  // Locks the layout's RegisterFolder, which must exist; tries until the lock is had or
  // `wait.limit` has passed.
  RegisterLock(const GameLayout& layout, const LockWait& wait);

  // Also where the file system cannot lock at all: a change without the lock beats no change
  // ever.
  bool Held() const;
  // Another program kept it for the whole wait.
  bool Busy() const { return lock_.state() == FolderLock::State::kBusy; }

 private:
  FolderLock lock_;
};

}  // namespace hangar
