// Settling an install, uninstall or move of plug-ins that a killed or crashed program left
// half-done, before anything reads the register.
#pragma once

#include <string>

#include "plugins/game_layout.h"
#include "plugins/plugin_files.h"

namespace hangar {

enum class SettleResult {
  kSettled,             // no journal, or its change was finished or undone
  kJournalDamaged,      // the journal is not whole: nothing was done, the player must look at it
  kRegisterUnreadable,  // the register cannot be read, so the journal cannot be judged
  kBusy,                // another program kept the register for the whole wait
  kLockFailed,          // the register's folder could not be locked
  kUnfinished,          // a file could not be put back or removed: the journal stays for later
};

// Finishes or undoes the change that the version's journal describes, if there is one: an
// install whose record reached the register is complete, any other install is undone; an
// uninstall whose record is still there is carried through, or taken back whole when a file
// cannot be put back or removed; a move of plug-ins from or to the version is carried back or on
// (migration_replay.h). A journal that is not whole is never replayed: a guess could
// delete the game's files. Call with the register's lock held.
SettleResult FinishInterruptedChange(const GameLayout& layout,
                                     PluginFiles& files = SystemPluginFiles());

// Chinese (UTF-8), for the player: what stopped the program, naming the file, and for a damaged
// journal what to do about it. Empty for kSettled.
std::string SettleProblemText(SettleResult result, const GameLayout& layout);

}  // namespace hangar
