#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/random_number.h"
#include "downloader/downloader_state.h"

namespace hangar {

// Draws a whole number from a range, both ends included.
using DrawNumber = std::function<std::int64_t(std::int64_t low, std::int64_t high)>;

// The work folder + "\tmp\" + PackageName + ".zip" or ".wbp" by the mode.
std::string PackagePath(const DownloaderState& state, std::string_view work_folder);

// Starts fetching `download_address` into the cache folder under a new random name that no
// file there has yet, with the manager's task parameters, and returns at once. A task that still
// runs is stopped first: the player's latest click is the download they want.
void StartDownload(DownloaderState& state, std::string_view work_folder,
                   const DrawNumber& draw = RandomInRange);

}  // namespace hangar
