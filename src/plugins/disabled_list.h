// The switched-off plug-ins of a version, res_zelt\<version>\disabled.xml: what a switched-off
// plug-in's record held, and the package it is switched on again from. Written like the register:
// GBK text, through a temporary file that reaches the disk and a rename, under the register lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin_files.h"

namespace hangar {

struct DisabledPlugin {
  std::string install_time;  // all ANSI: the record's own, taken again when it is free
  std::string name;
  std::string image;
  std::string version;
  std::string author;
  std::string package;  // the kept package's file name in res_zelt\<version>\packages
  // The InstallTimes of the records after it when it was switched off: switched on, it goes back
  // before the first of them still there.
  std::vector<std::string> later;

  friend bool operator==(const DisabledPlugin&, const DisabledPlugin&) = default;
};

inline constexpr std::string_view kDisabledRoot = "disabledList";

// The list in file order. A missing file holds none; nothing for a file that cannot be read or
// has another root. An entry whose InstallTime is not one or whose package name is not one that
// KeptPackageName makes is left out: it could name no package safely.
std::optional<std::vector<DisabledPlugin>> ReadDisabledPlugins(std::string_view path);

// The list's bytes as the file holds them.
std::optional<std::string> DisabledListBytes(const std::vector<DisabledPlugin>& plugins);

// Saves the list through `files`; an empty list removes the file.
bool SaveDisabledPlugins(std::string_view path, const std::vector<DisabledPlugin>& plugins,
                         PluginFiles& files);

}  // namespace hangar
