// Names of temporary files and folders that tell which process made them, so that a later run
// can remove what a killed one left behind: a prefix, the process id, "-" and a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// prefix + this process's id + "-" + number.
std::string OwnedName(std::string_view prefix, std::uint64_t number);

// The id of the process that made `name`, when it is prefix + digits + "-" + digits.
std::optional<long> OwnerOf(std::string_view name, std::string_view prefix);

// Deletes every file or folder (with its contents) in `folder` that is named with `prefix` by a
// process that no longer runs. Entries of running processes, and every other name, stay.
void RemoveLeftoversOfEndedRuns(std::string_view folder, std::string_view prefix);

}  // namespace hangar
