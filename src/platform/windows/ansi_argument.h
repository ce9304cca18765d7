// Arguments of the wide command line of Windows as the ANSI texts the program works with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// The argument in the ANSI code page. A file or folder name with a character the code page lacks
// (Korean, an emoji, "ç" under code page 936) is given by its short 8.3 name, which the file
// system makes of characters the code page has, so that the file can still be opened. Any other
// text converts with the code page's default character in place of what it lacks.
std::string AnsiArgument(std::wstring_view argument);

// The argument in the ANSI code page, itself or as the short name of the file it names; nothing
// when neither can be written there.
std::optional<std::string> ExactAnsiArgument(std::wstring_view argument);

}  // namespace hangar
