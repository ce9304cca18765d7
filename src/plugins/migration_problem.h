// What stopped a move of plug-ins between game versions, or what of the old version it could not
// clear afterwards, and how the player is told.
#pragma once

#include <optional>
#include <string>

#include "plugins/game_layout.h"
#include "plugins/interrupted_change.h"
#include "plugins/write_failure.h"

namespace hangar {

// One problem of a move. Texts are ANSI.
struct MigrationProblem {
  enum class Kind {
    kVersionNotFolderName,  // `path` is a version that is no plain folder name, or both are one
    kNotSettled,            // a change is left half-done (`settle`, in `layout`'s version)
    kRegisterUnreadable,    // a register cannot be read
    kCannotCreateFolder,    // a folder of the new version could not be made
    kInvalidInstallTime,    // `path` is the name of a record whose InstallTime is none
    kBackupFolderOutside,   // a backup folder leads out of the game
    kTargetFolderOutside,   // a folder of the new version leads out of the game
    kTargetIsFolder,        // a folder stands where a moved file belongs
    kCannotWriteJournal,    // a journal of the move could not be written
    kCannotBackUp,          // a file of the new version could not be set aside
    kCannotCopy,            // a file could not be copied into the new version
    kCannotSaveRegister,    // a register could not be saved
    kUnfinishedUndo,        // the undo left a file behind; `path` is the journal kept for it
    // After the move, which stands: what of the old version could not be cleared.
    kOldFileNotRestored,  // an old version's own file could not be put back
    kOldFileNotRemoved,   // a moved plug-in's file could not be removed from the old version
    kJournalNotRemoved,   // the new version's journal could not be removed
  };
  Kind kind = Kind::kVersionNotFolderName;
  std::string path{};                           // the file or folder concerned
  WriteFailure cause = WriteFailure::kUnknown;  // why it could not be written, where that is told
  // kNotSettled: what stops the move, and the version whose change is left half-done.
  SettleResult settle = SettleResult::kSettled;
  std::optional<GameLayout> layout{};

  friend bool operator==(const MigrationProblem&, const MigrationProblem&) = default;
};

// Chinese (UTF-8), for the player: the problem, naming its path and its cause.
std::string MigrationProblemText(const MigrationProblem& problem);

}  // namespace hangar
