// Settling an install or uninstall that a killed or crashed program left half-done, before
// anything reads the register.
#pragma once

#include <string_view>

#include "plugins/plugin_files.h"
#include "plugins/register_lock.h"

namespace hangar {

// Finishes or undoes the change that the version's journal describes, if there is one: an
// install whose record reached the register is complete, any other install is undone; an
// uninstall is carried through. Nothing is done while the register cannot be read. Call with
// the register's lock held. False when an uninstall could not save the register; its journal
// stays for the next try.
bool FinishInterruptedChange(std::string_view game_directory, std::string_view game_version,
                             PluginFiles& files = SystemPluginFiles());

// The same for a program that only reads the register: takes the lock, and only when a journal
// is there. False when the lock could not be had or the change could not be finished.
bool SettleInterruptedChange(std::string_view game_directory, std::string_view game_version,
                             const LockWait& wait = {});

}  // namespace hangar
