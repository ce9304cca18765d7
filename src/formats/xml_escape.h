// The five character references of stored names, texts and values.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

// Replaces " & ' < > by their references; double-byte characters stay as they are.
std::string EscapeXml(std::string_view text);

// Turns the five references, and the misspelt "&quote;" that older files carry, back into their
// characters; every other "&..." stays as it is.
std::string UnescapeXml(std::string_view stored);

}  // namespace hangar
