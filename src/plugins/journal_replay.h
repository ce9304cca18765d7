// Carrying out what a journal describes. Every step can be carried out again after the program
// was stopped half-way: what is done already is left as it is.
#pragma once

#include <string_view>

#include "plugins/change_journal.h"
#include "plugins/plugin_files.h"

namespace hangar {

// Puts the game back as it was before the install: removes the files and folders it made and
// whatever its killed copies left beside them, puts every overwritten file back from the backup,
// removes the picture it made, its backup folder and the journal.
void UndoInstall(std::string_view game_directory, std::string_view game_version,
                 const ChangeJournal& journal, PluginFiles& files);

// Restores, deletes and hands down the uninstalled record's files. False when a backup could not
// be put back or handed down; it then stays in the record's backup folder.
bool ApplyUninstallSteps(std::string_view game_directory, std::string_view game_version,
                         const ChangeJournal& journal, PluginFiles& files);

// Deletes a record's backup folder, and the folder of all backups once it is empty.
void RemoveBackupFolder(std::string_view game_directory, std::string_view game_version,
                        std::string_view install_time, PluginFiles& files);

// Deletes a record's hashes file, if there is one.
void RemoveHashesFile(std::string_view game_directory, std::string_view game_version,
                      std::string_view install_time, PluginFiles& files);

}  // namespace hangar
