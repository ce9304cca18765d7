// Moving the installed plug-ins of one game version to another, after a game patch moved the
// res_mods\<version> folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugins/game_layout.h"
#include "plugins/migration_problem.h"
#include "plugins/plugin_files.h"
#include "plugins/register_lock.h"

namespace hangar {

struct MigrationResult {
  bool ok = false;  // the records moved
  int moved = 0;    // records
  // What failed; after a move, what of the old version could not be removed or put back.
  std::vector<MigrationProblem> problems;
};

// Moves every record of `from` to `to`: the files its records list from res_mods\<from> to
// res_mods\<to>, where the moved plug-ins lie over what is there (an overwritten file is saved as
// the backup of the lowest moved record that lists it), their pictures, backups and hashes, and
// the records, appended after those already in the register of `to`, their pictures' paths
// pointing at the new place. The register of `from` is left without records, and the old
// version's own files that the plug-ins had overwritten go back in place. The move goes under a
// journal (migration_journal.h): a failure part-way leaves both versions as they were, and so
// does the next program after a stop, unless the move was past its point of no return, which
// the next program then completes. Names that would lead outside either version stay where they
// are; a record whose InstallTime is none stops the move before anything changes.
MigrationResult MigratePlugins(std::string_view game_directory, std::string_view from,
                               std::string_view to, const LockWait& wait = {},
                               PluginFiles& files = SystemPluginFiles());

// The number of records in the layout's register; 0 when it is missing or unreadable.
int RecordCount(const GameLayout& layout);

}  // namespace hangar
