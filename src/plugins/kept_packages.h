// The packages kept in res_zelt\<version>\packages, one per record and per switched-off plug-in,
// named by KeptPackageName.
#pragma once

#include <string>
#include <string_view>

#include "plugins/game_layout.h"

namespace hangar {

// The file name of the package kept under the InstallTime; empty when there is none (a record
// installed before packages were kept).
std::string KeptPackageOf(const GameLayout& layout, std::string_view install_time);

// True when a package is kept under the time: a switched-off plug-in's, which takes its time
// again when it is switched on.
inline bool PackageKeptUnder(const GameLayout& layout, std::string_view install_time) {
  return !KeptPackageOf(layout, install_time).empty();
}

}  // namespace hangar
