// Carrying out what a journal describes. Every step can be carried out again after the program
// was stopped half-way: what is done already is left as it is. Names come from the journal and go
// through the GameLayout, which refuses any that would lead outside the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plugins/change_journal.h"
#include "plugins/game_layout.h"
#include "plugins/plugin_files.h"
#include "plugins/write_failure.h"

namespace hangar {

class XmlDocument;

// Removes the temporary files that copies to `path` left beside it when they were cut short, of
// processes that have ended.
void RemoveKilledCopiesOf(const std::string& path);
// The same for files named relative to res_mods\<version>.
void RemoveKilledCopies(const GameLayout& layout, const std::vector<std::string>& names);

// Puts the game back as it was before the install: removes the files and folders it made and
// whatever its killed copies left beside them, puts every overwritten file back from the backup,
// removes the picture it made, its backup folder, its hashes and the journal. False when a file
// could not be put back or removed (one the game holds open, say): the backups and the journal
// then stay, for the next program to finish the undo.
bool UndoInstall(const GameLayout& layout, const ChangeJournal& journal, PluginFiles& files);

// Moves the saved copy of a file back over `target`; true also when there is no saved copy, and
// when `target` could not be replaced but holds the saved bytes (the saved copy then goes).
bool PutBackSaved(PluginFiles& files, const std::string& saved, const std::string& target);

// Why an uninstall step could not be carried out; the uninstall is then taken back whole.
struct StepFailure {
  enum class Kind {
    kRestore,   // the backup could not be put back
    kDelete,    // the file could not be set aside
    kHandDown,  // the backup could not become the later record's
    kUnsafe,    // a name of the journal leads outside the game, or through a link out of it
  };
  Kind kind = Kind::kDelete;
  std::string path;  // ANSI: the file concerned
  // Why, for every kind but kUnsafe: a folder in the way, or the file in use.
  WriteFailure cause = WriteFailure::kUnknown;
  // False when what was done could not all be put back: the journal then stays, and the next
  // program carries the uninstall through or back.
  bool taken_back = true;
};

struct StepCounts {
  int deleted = 0;
  int restored = 0;
};

// Carries out the uninstall's steps so that each can be taken back until Commit: a file that goes
// and a plug-in's copy that a backup replaces are first set aside beside themselves. On the first
// failure, everything done is taken back and the failure returned. `counts` tells what was done.
std::optional<StepFailure> ApplyUninstallSteps(const GameLayout& layout,
                                               const ChangeJournal& journal, PluginFiles& files,
                                               StepCounts& counts);

// Puts back whatever ApplyUninstallSteps did, also after a kill part-way. False when a file set
// aside or moved could not be put back.
bool TakeBackUninstallSteps(const GameLayout& layout, const ChangeJournal& journal,
                            PluginFiles& files);

// Once the register no longer holds the record: removes the files set aside, the picture the
// journal names, the record's hashes, its backup folder and the journal; the journal stays while
// a file set aside could not be removed, for the next program to try again.
void CommitUninstall(const GameLayout& layout, const ChangeJournal& journal, PluginFiles& files);

// Deletes a record's backup folder, and the folder of all backups once it is empty.
void RemoveBackupFolder(const GameLayout& layout, std::string_view install_time,
                        PluginFiles& files);

// Deletes a kept package named by its file name, if it is there, and the packages folder once it
// is empty.
void RemoveKeptPackage(const GameLayout& layout, std::string_view package, PluginFiles& files);

// Deletes a record's hashes file, if there is one.
void RemoveHashesFile(const GameLayout& layout, std::string_view install_time, PluginFiles& files);

// What became of an uninstall carried out from its journal.
struct UninstallEnd {
  enum class Status {
    kRemoved,     // the record was removed and the register saved
    kStepFailed,  // a file could not be put back or removed (`failure`)
    kSaveFailed,  // the register could not be written back
  };
  Status status = Status::kRemoved;
  StepCounts counts;
  std::optional<StepFailure> failure;
  // After kSaveFailed: false when a file stays moved, the journal kept for the next program.
  bool taken_back = true;
};

// Carries out an uninstall's journal on the loaded register, whose record at `position` it
// names: the file steps, the record; saves the register, then removes what was set aside, the
// picture, the backup folder, the hashes and the journal. After a failure all is put back and
// the journal removed, unless a file could not be put back: the journal then stays.
UninstallEnd FinishUninstall(XmlDocument& document, int position, const GameLayout& layout,
                             const ChangeJournal& journal, PluginFiles& files);

}  // namespace hangar
