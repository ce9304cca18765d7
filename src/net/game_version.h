#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/settings.h"

namespace hangar {

struct GameVersionChange {
  std::string from;  // ANSI
  std::string to;
};

// Reads the current game version from the maker's site ("/a/ver.html") and stores it as
// "设置"/"游戏版本" as received, without white space around it. An answer that is empty, or is
// not one plain folder name (it names folders under the game), leaves the stored version alone. The
// change, when a stored version gave way to another.
std::optional<GameVersionChange> FetchGameVersion(Settings& settings, std::string_view maker_site);

}  // namespace hangar
