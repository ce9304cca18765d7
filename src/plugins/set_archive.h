// A plug-in set carried to another game in one file (.zeltset): a ZIP archive holding the kept
// package of each of its plug-ins, named as it is kept, and set.xml, which gives the set's name
// and its packages in order. Importing installs each package as any package is installed, its
// package kept, then saves the set under its name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/zip_unpacker.h"
#include "plugins/game_layout.h"
#include "plugins/install_engine.h"
#include "plugins/plugin_files.h"
#include "plugins/plugin_sets.h"
#include "plugins/plugin_switch.h"
#include "plugins/register_lock.h"

namespace hangar {

inline constexpr std::string_view kSetArchiveSuffix = ".zeltset";
inline constexpr std::string_view kSetArchiveList = "set.xml";
inline constexpr std::string_view kSetArchiveRoot = "zeltSet";

enum class SetArchiveStatus {
  kDone,
  kSetFailed,           // reading or saving the set failed (`set`)
  kNoPackage,           // export: `plugin` is gone or has no kept package; nothing written
  kNotWritten,          // export: the file could not be written
  kNotUnpacked,         // import: the file does not unpack (`unpack`); nothing changed
  kBadList,             // import: set.xml is missing or unreadable, names no set, or names a
                        // package the file lacks or by a name that could lead out; nothing changed
  kPackageNotUnpacked,  // import: the package `package` does not unpack (`unpack`); nothing changed
  kOverwriteRefused,    // import: the player would not overwrite files; what it installed goes
  kInstallFailed,       // import: installing `package` failed (`install`); what it installed goes
};

struct SetArchiveResult {
  SetArchiveStatus status = SetArchiveStatus::kDone;
  SetResult set;
  SetEntry plugin;
  std::string package;  // ANSI: the package's name in the archive
  UnpackReport unpack;
  InstallResult install;
  std::string set_name;  // import: the name the set is saved under
  // Import: the plug-ins installed; after a failure, those installed before it, which were
  // uninstalled again but for `left_installed`.
  int installed = 0;
  std::vector<std::string> left_installed;
};

// Writes the set `name` to `archive_path`.
SetArchiveResult ExportPluginSet(const GameLayout& layout, std::string_view name,
                                 std::string_view archive_path);

// Installs the set in `archive_path` and saves it under its name, which must be free. The archive
// and each package are unpacked under `temp_root` (which ends in a separator) and checked before
// anything is installed. `may_overwrite` is asked at the first package that would overwrite files,
// and its answer holds for the rest. A failure uninstalls what this import installed.
SetArchiveResult ImportPluginSet(const GameLayout& layout, std::string_view archive_path,
                                 const OverwriteQuestion& may_overwrite, std::string_view temp_root,
                                 const LockWait& wait = {},
                                 PluginFiles& files = SystemPluginFiles());

// UTF-8: what the player is told when the export or import did not happen; empty for kDone.
std::string SetArchiveProblemText(const SetArchiveResult& result, const GameLayout& layout,
                                  std::string_view name_or_file);

}  // namespace hangar
