// Addresses that came from a web page or a package and are to be fetched or opened: only web
// addresses, never a local file, a network path or a program.
#pragma once

#include <string_view>

namespace hangar {

// True when `address` starts with "http://" or "https://" (any letter case) and goes on beyond it.
bool IsHttpAddress(std::string_view address);

}  // namespace hangar
