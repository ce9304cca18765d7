/*
 * Retries a busy register folder lock about every 50 ms until `wait.limit` has passed; any other
 * state, failure included, ends the wait at once.
 */
#include "plugins/register_lock.h"

#include <thread>

namespace hangar {

namespace {

constexpr std::chrono::milliseconds kRetryInterval{50};

}  // namespace

RegisterLock::RegisterLock(const GameLayout& layout, const LockWait& wait)
    : lock_(layout.RegisterFolder()) {
  const auto deadline = std::chrono::steady_clock::now() + wait.limit;
  // With a limit of zero the body never runs and the first state stands.
  while (lock_.state() == FolderLock::State::kBusy && std::chrono::steady_clock::now() < deadline) {
    if (wait.pause) {
      wait.pause(kRetryInterval);
    } else {
      std::this_thread::sleep_for(kRetryInterval);
    }
    lock_.TryAgain();
  }
}

bool RegisterLock::Held() const {
  return lock_.state() == FolderLock::State::kHeld ||
         lock_.state() == FolderLock::State::kUnsupported;
}

}  // namespace hangar
