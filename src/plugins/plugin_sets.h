// Plug-in sets: the plug-ins on at one moment, saved under a name (set_list.h), and switched back
// to later. Using a set leaves the game as if its plug-ins had been installed alone, in its order:
// what is on and not in it is switched off, and what it holds is switched on after the plug-ins
// that stand before it there, so that a file two of them write ends up the later one's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/game_layout.h"
#include "plugins/interrupted_change.h"
#include "plugins/plugin_files.h"
#include "plugins/plugin_switch.h"
#include "plugins/register_lock.h"
#include "plugins/set_list.h"

namespace hangar {

enum class SetStatus {
  kDone,
  kNameEmpty,           // a set needs a name
  kNotFound,            // no set of that name
  kNameTaken,           // import: a set of that name is there already; nothing changed
  kListUnreadable,      // sets.xml cannot be read
  kListNotSaved,        // sets.xml could not be saved; nothing changed
  kRegisterUnreadable,  // the register cannot be read; nothing changed
  kNotSettled,          // the register is kept by another program, or was left half-done
                        // (`settle`); nothing changed
  kSwitchFailed,        // use: switching `failed` went wrong (`switched`); all is as it was
  kNotRestored,         // use: as kSwitchFailed, and `not_restored` could not be put back
};

struct SetResult {
  SetStatus status = SetStatus::kDone;
  SettleResult settle = SettleResult::kSettled;
  SetEntry failed;
  SwitchResult switched;
  // Use: the set's plug-ins that are neither on nor off (uninstalled for good since), skipped.
  std::vector<SetEntry> missing;
  std::vector<SetEntry> not_restored;
  int switched_off = 0;  // use: counts of what was done
  int switched_on = 0;
};

// The sets in file order; nothing when sets.xml cannot be read.
std::optional<std::vector<PluginSet>> ListPluginSets(const GameLayout& layout);

// Saves the plug-ins on now, in the register's order, under `name` (ANSI), replacing a set of
// that name.
SetResult SavePluginSet(const GameLayout& layout, std::string_view name, const LockWait& wait = {},
                        PluginFiles& files = SystemPluginFiles());

// Saves `set` as it is, replacing one of its name, or refusing (kNameTaken) when `replace` is
// false.
SetResult StorePluginSet(const GameLayout& layout, const PluginSet& set, bool replace,
                         const LockWait& wait = {}, PluginFiles& files = SystemPluginFiles());

SetResult DeletePluginSet(const GameLayout& layout, std::string_view name,
                          const LockWait& wait = {}, PluginFiles& files = SystemPluginFiles());

// Switches to the set: the plug-ins on that stand after the first one that differs from the set's
// order are switched off, latest first, then the set's plug-ins not on are switched on in its
// order. `may_overwrite` is asked at the first plug-in that would overwrite files, and its answer
// holds for the rest. A set's plug-in that is neither on nor off is skipped and named in
// `missing`. The first switch that fails puts back, in reverse, every switch made before it.
SetResult UsePluginSet(const GameLayout& layout, std::string_view name,
                       const OverwriteQuestion& may_overwrite, std::string_view temp_root,
                       const LockWait& wait = {}, PluginFiles& files = SystemPluginFiles());

// UTF-8: what the player is told when the set operation did not happen; empty for kDone.
std::string SetProblemText(const SetResult& result, const GameLayout& layout,
                           std::string_view name);

// UTF-8: a plug-in of a set as the player is shown it: its name and its InstallTime.
std::string SetEntryText(const SetEntry& plugin);

}  // namespace hangar
