// What stopped an installation, or what it left out, and how the player is told.
#pragma once

#include <optional>
#include <string>

#include "plugins/game_layout.h"
#include "plugins/interrupted_change.h"
#include "plugins/write_failure.h"

namespace hangar {

// One problem of an installation. Texts are ANSI.
struct InstallProblem {
  enum class Kind {
    kGameFolderMissing,     // the game folder is not there
    kVersionNotFolderName,  // `path` is the version, which is no plain folder name
    kNotSettled,            // another program's change is left half-done (`settle`, `layout`)
    kRegisterUnreadable,    // the register exists but cannot be read
    kCannotCreateFolder,    // a folder of the game, the backups or the copy could not be made
    kBackupFolderOutside,   // the backup folder leads out of the game
    kTargetFolderOutside,   // a folder of the copy leads out of the game
    kTargetFileOutside,     // a file of the copy leads out of the game
    kTargetIsFolder,        // a folder stands where a file of the copy belongs
    kCannotWriteJournal,    // the journal could not be written
    kCannotBackUp,          // a file to be overwritten could not be saved
    kCannotCopy,            // a file of the package could not be copied
    kCannotReadFile,        // a file of the package could not be read for its hash
    kCannotSaveHashes,      // the hashes of the copied files could not be saved
    kCannotFlush,           // the copies could not be put on the disk; `path` is the game's folder
    kCannotKeepPackage,     // the package could not be kept in res_zelt\<version>\packages
    kCannotSaveRegister,    // the register could not be saved
    kUnfinishedUndo,        // the undo left a file behind; `path` is the journal kept for it
    kPictureLeftOut,        // no failure: the plug-in is installed without its picture
  };
  Kind kind = Kind::kGameFolderMissing;
  std::string path{};                           // the file or folder concerned
  WriteFailure cause = WriteFailure::kUnknown;  // why it could not be written, where that is told
  // kNotSettled: what stops the install, and the version whose change is left half-done.
  SettleResult settle = SettleResult::kSettled;
  std::optional<GameLayout> layout{};

  friend bool operator==(const InstallProblem&, const InstallProblem&) = default;
};

// Chinese (UTF-8), for the player: the problem, naming its path and its cause.
std::string InstallProblemText(const InstallProblem& problem);

}  // namespace hangar
