// How every change to a game's registers begins, and every reading that must not see one
// half-done: the register lock taken, and what a killed program left half-done settled.
#pragma once

#include "plugins/game_layout.h"
#include "plugins/interrupted_change.h"
#include "plugins/plugin_files.h"
#include "plugins/register_lock.h"

namespace hangar {

class RegisterSession {
 public:
  // Takes the lock of the layout's game and, once it is held, settles the version's interrupted
  // change. The lock stays held for the session's life.
  RegisterSession(const GameLayout& layout, const LockWait& wait,
                  PluginFiles& files = SystemPluginFiles());
  RegisterSession(const RegisterSession&) = delete;
  RegisterSession& operator=(const RegisterSession&) = delete;

  // Settles another version of the same game too, under the same lock; the session is ready only
  // when both are settled.
  SettleResult SettleAlso(const GameLayout& other);

  // kSettled when the lock is held and nothing is left half-done; else what stops the session.
  SettleResult settle() const { return settle_; }
  bool Ready() const { return settle_ == SettleResult::kSettled; }

 private:
  RegisterLock lock_;
  PluginFiles& files_;
  SettleResult settle_;
};

// FinishInterruptedChange for a program that only reads the register: in a session of its own,
// and only when a journal is there, so that reading waits for no other program otherwise.
SettleResult SettleInterruptedChange(const GameLayout& layout, const LockWait& wait = {});

}  // namespace hangar
