// Where the programs keep what they write: the settings file 配置.ini and hangar's work folder
// (its download cache "tmp" and the optimiser it writes out). Beside the programs when their
// folder can be written, as on Windows, in a portable folder or a build folder; in the user's
// own folders when it cannot, as after a system install. modsetup, hangar and modctl decide
// alike from the same folder, so they always share one settings file.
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

}  // namespace hangar
