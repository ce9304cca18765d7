// Switching a plug-in off without losing it, and on again from its kept package. Off, its files
// leave res_mods as an uninstall takes them and its record goes to the switched-off list
// (disabled_list.h); on, its kept package is installed again under its own InstallTime when that
// is free. Each is one change under the journal: a program killed at any moment leaves the
// plug-in wholly on or wholly off once the next one has settled it, because a record in the
// register wins over a listing of the same InstallTime. A plug-in switched on under another time
// than its own (its own was taken meanwhile) takes its kept package and its place in the sets
// (set_list.h) along.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/zip_unpacker.h"
#include "plugins/disabled_list.h"
#include "plugins/game_layout.h"
#include "plugins/install_engine.h"
#include "plugins/overwrites.h"
#include "plugins/plugin_files.h"
#include "plugins/register_lock.h"
#include "plugins/uninstall_engine.h"

namespace hangar {

enum class SwitchStatus {
  kDone,
  kNotFound,          // no record (off) or listing (on) of that InstallTime
  kNoPackage,         // off: the record was installed before packages were kept; on: its kept
                      // package is gone
  kListUnreadable,    // the switched-off list cannot be read
  kListNotSaved,      // the switched-off list could not be saved; nothing changed
  kUninstallFailed,   // off: `uninstall` says why; the plug-in stays on
  kUnpackFailed,      // on: the kept package does not unpack (`unpack`); it stays off
  kOverwriteRefused,  // on: the player would not overwrite other plug-ins' files; it stays off
  kInstallFailed,     // on: `install` says why; the plug-in stays off
};

struct SwitchResult {
  SwitchStatus status = SwitchStatus::kDone;
  UninstallResult uninstall;
  UnpackReport unpack;
  InstallResult install;
  std::string install_time;  // on: the record's InstallTime
};

// Asked, before a plug-in is switched on, whether to overwrite the files it lists: true goes on.
using OverwriteQuestion = std::function<bool(const std::vector<Overwrite>&)>;

// For a change of several plug-ins: asks `may_overwrite` the first time, and gives its answer to
// every later question.
OverwriteQuestion AskedOnce(OverwriteQuestion may_overwrite);

// The switched-off plug-ins, in the list's order, leaving out any whose InstallTime the register
// holds (a change cut short between the two files): that plug-in is on.
std::vector<DisabledPlugin> DisabledPlugins(const GameLayout& layout);

SwitchResult DisablePlugin(const GameLayout& layout, std::string_view install_time,
                           const LockWait& wait = {}, PluginFiles& files = SystemPluginFiles());

// Where a plug-in switched on goes in the register: back where it was, before the first record
// still there of those that came after it, its files under their copies; or after every record,
// as a set switched to puts its plug-ins in the set's order.
enum class EnablePlace { kWhereItWas, kLast };

// The kept package is unpacked under `temp_root` (which ends in a separator).
SwitchResult EnablePlugin(const GameLayout& layout, std::string_view install_time,
                          const OverwriteQuestion& may_overwrite, std::string_view temp_root,
                          const LockWait& wait = {}, PluginFiles& files = SystemPluginFiles(),
                          EnablePlace place = EnablePlace::kWhereItWas);

// Uninstalls a switched-off plug-in for good: its listing, its kept package and its picture when
// nothing else shows it.
SwitchResult RemoveDisabledPlugin(const GameLayout& layout, std::string_view install_time,
                                  const LockWait& wait = {},
                                  PluginFiles& files = SystemPluginFiles());

// UTF-8: what the player is told when the switch did not happen; empty for kDone.
std::string SwitchProblemText(const SwitchResult& result, const GameLayout& layout,
                              std::string_view install_time);

}  // namespace hangar
