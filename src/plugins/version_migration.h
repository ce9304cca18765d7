// Moving the installed plug-ins of one game version to another, after a game patch moved the
// res_mods\<version> folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin_files.h"
#include "plugins/register_lock.h"

namespace hangar {

struct MigrationResult {
  bool ok = false;
  int moved = 0;  // records
  // Chinese (UTF-8), for the user: what failed.
  std::vector<std::string> problems;
};

// Moves every record of `from` to `to`: the files its records list from res_mods\<from> to
// res_mods\<to>, where the moved plug-ins lie over what is there (an overwritten file is saved as
// the backup of the lowest moved record that lists it), their pictures, backups and hashes, and
// the records, appended after those already in the register of `to`, their pictures' paths
// pointing at the new place. The register of `from` is left without records. A failure part-way
// leaves both versions as they were. A program killed during the move is not covered by the
// journal: the move is rare and the player asked for it.
MigrationResult MigratePlugins(std::string_view game_directory, std::string_view from,
                               std::string_view to, const LockWait& wait = {},
                               PluginFiles& files = SystemPluginFiles());

// The number of records in the register of `version`; 0 when it is missing or unreadable.
int RecordCount(std::string_view game_directory, std::string_view version);

}  // namespace hangar
