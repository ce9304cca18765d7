// "--help" and "--version": what each program says of itself before it does anything else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/file_places.h"

namespace hangar {

// The text for the terminal (UTF-8) when `arguments` (after the program's name) are only
// "--help" or only "--version": the program's `usage` followed by the settings file it uses, or
// its name and release. Nothing for any other arguments.
std::optional<std::string> ProgramInfoText(std::string_view program, std::string_view usage,
                                           const std::vector<std::string>& arguments,
                                           const FilePlaces& places);

// What a program says (UTF-8) when it is given `argument`, a path that the system's code page
// cannot write and that has no short name to stand for it.
std::string UnwritableArgumentText(std::string_view argument);

}  // namespace hangar
