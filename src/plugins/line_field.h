// A name kept as one field of a line of text: tabs, line breaks and other control bytes, and
// "%" itself, are written as %XX, so that any name survives byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

std::string EscapeField(std::string_view name);
// Nothing for a malformed %XX.
std::optional<std::string> UnescapeField(std::string_view text);

}  // namespace hangar
