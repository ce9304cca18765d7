#include "plugins/register_lock.h"

#include <thread>

#include "plugins/plugin_register.h"

namespace hangar {

namespace {

constexpr std::chrono::milliseconds kRetryInterval{50};

}  // namespace

RegisterLock::RegisterLock(std::string_view game_directory, const LockWait& wait)
    : lock_(RegisterFolder(game_directory)) {
  const auto deadline = std::chrono::steady_clock::now() + wait.limit;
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
