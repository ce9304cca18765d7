// The base folders of the XDG rules ($XDG_CONFIG_HOME, $XDG_CACHE_HOME, $XDG_DATA_HOME) and the
// system's folders searched after them ($XDG_CONFIG_DIRS, $XDG_DATA_DIRS).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hangar {

// The variable when it holds an absolute path (the rules say to ignore a relative one), else the
// folder `below_home` under `home`; nothing when `home` is not absolute either, rather than a
// folder relative to wherever we run.
std::optional<std::filesystem::path> XdgFolder(const char* variable, const char* below_home,
                                               const std::string& home);

// The absolute folders of the ":"-separated list in the variable, or of `defaults` when it is
// unset or empty.
std::vector<std::filesystem::path> XdgFolderList(const char* variable, const char* defaults);

}  // namespace hangar
