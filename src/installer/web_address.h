#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// What a click on the package's web address opens: the caption itself when it starts with
// "http://" or "https://", "http://" + caption when its host's first label is "www." (letter case
// does not matter), and nothing for anything else, so that a caption naming a program or a local
// file is never started.
std::optional<std::string> WebAddressToOpen(std::string_view caption);

}  // namespace hangar
