// Windows shortcut (.lnk) files of the smallest form, built on the fly for tests: the 76-byte
// header, then the working folder as the only string, then the closing zero block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hangar::testing {

// The header alone, with the given link flags (0x10 a working folder follows, 0x80 its
// strings are UTF-16).
std::string LinkHeader(std::uint32_t flags);

// A shortcut whose working folder is stored as UTF-16.
std::string UnicodeLink(std::u16string_view working_folder);

// A shortcut whose working folder is stored as ANSI bytes.
std::string AnsiLink(const std::string& working_folder);

}  // namespace hangar::testing
