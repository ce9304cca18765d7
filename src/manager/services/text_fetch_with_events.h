#pragma once

#include <string>
#include <string_view>

namespace hangar {

// FetchText on a worker thread while the UI thread keeps its windows painted (the splash at
// start-up); clicks and keys wait until the text is there.
std::string FetchTextWithEvents(std::string_view url);

}  // namespace hangar
