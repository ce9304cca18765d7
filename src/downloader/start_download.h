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
// Where the download is written until it is whole: PackagePath + kUnfinishedSuffix.
std::string UnfinishedPackagePath(const DownloaderState& state, std::string_view work_folder);

// Starts fetching `download_address` into the cache folder under a new random name that no
// file there has yet, with the manager's task parameters, and returns at once; the file is
// UnfinishedPackagePath until FinishPackage. A task that still runs is stopped first: the
// player's latest click is the download they want. One that ended whole after its window was
// closed gets its name now, so that the files window lists it. False when the component refused
// the task.
bool StartDownload(DownloaderState& state, std::string_view work_folder,
                   const DrawNumber& draw = RandomInRange);

// Gives the latest start's download, now whole, its package name; false when it cannot.
bool FinishPackage(const DownloaderState& state);

}  // namespace hangar
