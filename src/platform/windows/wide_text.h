// Texts of the system <-> the UTF-16 of the Windows "W" functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// Through `code_page` (CP_ACP or CP_UTF8), strictly: nothing when a byte does not decode or a
// character has no form in the code page.
std::optional<std::wstring> DecodeText(std::string_view text, unsigned code_page);
std::optional<std::string> EncodeText(std::wstring_view text, unsigned code_page);

// Through the ANSI code page the way the "A" functions of Windows convert: what does not convert
// becomes the code page's default character.
std::wstring AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::wstring_view wide);

// From UTF-8, with U+FFFD in place of bytes that do not decode.
std::wstring Utf8ToWide(std::string_view utf8);

}  // namespace hangar
