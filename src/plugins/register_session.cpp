/*
 * Takes the register lock first and settles a journal only under it: `settle_` is worked out from
 * `lock_`, so `lock_` must stay declared before it.
 */
#include "plugins/register_session.h"

#include "platform/file_ops.h"

namespace hangar {

RegisterSession::RegisterSession(const GameLayout& layout, const LockWait& wait, PluginFiles& files)
    : lock_(layout, wait),
      files_(files),
      settle_(lock_.Busy()    ? SettleResult::kBusy
              : !lock_.Held() ? SettleResult::kLockFailed
                              : FinishInterruptedChange(layout, files)) {}

SettleResult RegisterSession::SettleAlso(const GameLayout& other) {
  // A session that was stopped keeps its first reason, and `other` is left alone.
  if (Ready()) settle_ = FinishInterruptedChange(other, files_);
  return settle_;
}

SettleResult SettleInterruptedChange(const GameLayout& layout, const LockWait& wait) {
  if (!PathExists(layout.JournalPath())) return SettleResult::kSettled;
  return RegisterSession(layout, wait).settle();
}

}  // namespace hangar
