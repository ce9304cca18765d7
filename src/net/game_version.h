#pragma once

#include <string_view>

#include "common/settings.h"

namespace hangar {

// Reads the current game version from the maker's site ("/a/ver.html") and stores it as
// "设置"/"游戏版本" exactly as received; an empty answer leaves the stored version alone.
void FetchGameVersion(Settings& settings, std::string_view maker_site);

}  // namespace hangar
