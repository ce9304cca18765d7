#pragma once

#include <string>

namespace hangar::optimiser {

// Empties the working set of every process whose program file lies in `game_folder` (a full path
// without a trailing separator) or below it, and returns how many it emptied. Of every other
// process it only reads the path of its program file.
int TrimGameProcesses(const std::wstring& game_folder);

}  // namespace hangar::optimiser
