// The five character references of stored names, texts and values.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

// The characters that are stored as references.
inline constexpr std::string_view kEscapedCharacters = "\"&'<>";

// Replaces " & ' < > by their references; double-byte characters stay as they are.
std::string EscapeXml(std::string_view text);

// The stored form of `text` without copying it when nothing in it is escaped: `text` itself, or
// its escaped form kept in `escaped`.
std::string_view StoredForm(std::string_view text, std::string& escaped);

// Turns the five references, and the misspelt "&quote;" that older files carry, back into their
// characters; every other "&..." stays as it is.
std::string UnescapeXml(std::string_view stored);

}  // namespace hangar
