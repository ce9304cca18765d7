// The layout of a test's game folder and version, which the test knows to be a valid one.
#pragma once

#include <cstdlib>
#include <string_view>

#include "plugins/game_layout.h"

namespace hangar {

inline GameLayout LayoutOf(std::string_view game_directory, std::string_view game_version) {
  const std::optional<GameLayout> layout = GameLayout::Of(game_directory, game_version);
  if (!layout) std::abort();
  return *layout;
}

}  // namespace hangar
