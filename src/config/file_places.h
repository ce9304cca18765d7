// Where the programs keep what they write: the settings file 配置.ini and hangar's work folder
// (its download cache "tmp" and the optimiser it writes out, which reads the same settings). Beside
// the programs when their folder can be written, as on Windows, in a portable folder or a build
// folder; in the user's own folders when it cannot, as after a system install. modsetup, hangar and
// modctl decide alike from the same folder, so they always share one settings file.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

struct FilePlaces {
  std::string settings_file;  // ANSI
  std::string work_folder;    // ANSI, without a trailing separator
};

// The rule itself. The user folders are ANSI with a trailing separator, empty when the system
// names none; without them the files stay beside the programs even in a folder that cannot be
// written.
FilePlaces ChooseFilePlaces(std::string_view run_directory, bool run_directory_writable,
                            std::string_view user_config_folder,
                            std::string_view user_cache_folder);

// The places of the running program. The user's folders are made when they are chosen.
FilePlaces ProgramFilePlaces();

// The settings file for a program that the programs write into their work folder and start from
// there (the memory optimiser), running from `folder`: the settings file of the programs whose
// work folder that is. When it is the user's work folder, and no settings file lies in it, they
// are programs whose own folder cannot be written, with the user's settings file; otherwise they
// run from that folder and decide as ChooseFilePlaces does. Without a user configuration folder
// their own folder cannot be told, and the settings file beside the program is taken.
std::string WorkFolderSettingsFile(std::string_view folder, bool folder_writable,
                                   bool settings_file_in_it, std::string_view user_config_folder,
                                   std::string_view user_cache_folder);

// WorkFolderSettingsFile for the running program.
std::string WorkFolderProgramSettingsFile();

}  // namespace hangar
