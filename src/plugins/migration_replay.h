// Carrying a move of plug-ins between game versions back or on from its journal, also after the
// program was stopped half-way: every step can be taken again. Names come from the journal and
// become paths only through the two versions' GameLayouts.
#pragma once

#include <string>
#include <vector>

#include "plugins/game_layout.h"
#include "plugins/interrupted_change.h"
#include "plugins/migration_journal.h"
#include "plugins/migration_problem.h"
#include "plugins/plugin_files.h"

namespace hangar {

// Settles the move whose journal lies in `layout`'s journal place, one of its two versions: on
// when the old version's journal is this one, back otherwise. Call with the register lock held.
SettleResult SettleMigration(const GameLayout& layout, const MigrationJournal& journal,
                             PluginFiles& files);

// Past the point of no return: the old register loses the moved records, the new version's
// journal goes, and then the old version's copies, pictures, backups and hashes, its own files
// coming back from their backups. While a file cannot be put back or removed, its backup and the
// old version's journal stay, for the next program to try again. `register_saved` is false when
// the old register could not be read or saved: then nothing else was done.
struct MigrationEnd {
  bool register_saved = true;
  std::vector<MigrationProblem> problems;
};
MigrationEnd CompleteMigration(const GameLayout& from, const GameLayout& to,
                               const MigrationJournal& journal, PluginFiles& files);

// Takes back what the move made in the new version: the moved records in its register, the
// copies, the covered files from their backups, the folders, pictures, backups and hashes, and
// the new version's journal.
enum class MigrationUndo {
  kUndone,
  kRegisterFailed,  // the new register could not be read or saved: nothing was done
  kFilesLeft,       // a file could not be put back or removed: its backup and the journal stay
};
MigrationUndo UndoMigration(const GameLayout& to, const MigrationJournal& journal,
                            PluginFiles& files);

// The journal of a move at `path`, when it is a whole one.
std::optional<MigrationJournal> ReadMigrationJournal(const std::string& path);

}  // namespace hangar
