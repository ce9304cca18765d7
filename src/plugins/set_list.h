// The plug-in sets of a version, res_zelt\<version>\sets.xml: each a name the player gave and the
// plug-ins that are on in it, in the order they are switched on. Written like the register: GBK
// text, through a temporary file that reaches the disk and a rename, under the register lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin_files.h"

namespace hangar {

// A plug-in is the one its InstallTime and its name both agree with: a time alone could be drawn
// again for another plug-in once this one was uninstalled for good.
struct SetEntry {
  std::string install_time;  // all ANSI
  std::string name;

  friend bool operator==(const SetEntry&, const SetEntry&) = default;
};

struct PluginSet {
  std::string name;  // ANSI, the player's text
  std::vector<SetEntry> plugins;

  friend bool operator==(const PluginSet&, const PluginSet&) = default;
};

inline constexpr std::string_view kSetsRoot = "pluginSets";

// The sets in file order. A missing file holds none; nothing for a file that cannot be read or
// has another root. A set without a name, and an entry whose InstallTime is not one, are left
// out.
std::optional<std::vector<PluginSet>> ReadPluginSets(std::string_view path);

// Saves the sets through `files`; none removes the file.
bool SavePluginSets(std::string_view path, const std::vector<PluginSet>& sets, PluginFiles& files);

}  // namespace hangar
