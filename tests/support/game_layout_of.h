// The game version of the tests' game folders, and the layout of a test's game folder and version,
// which the test knows to be a valid one.
#pragma once

#include <cstdlib>
#include <string_view>

#include "plugins/game_layout.h"

namespace hangar {

// The version that a test's game folder has, where the test needs no other.
inline constexpr char kTestGameVersion[] = "0.9.19.0.2";

inline GameLayout LayoutOf(std::string_view game_directory, std::string_view game_version) {
  const std::optional<GameLayout> layout = GameLayout::Of(game_directory, game_version);
  if (!layout) std::abort();
  return *layout;
}

}  // namespace hangar
