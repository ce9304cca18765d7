// The one border between ANSI text and UTF-8, as the platform's code pages define it.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

// ANSI <-> UTF-8: on Windows through the system's ANSI code page (936, GBK), elsewhere through
// GB18030, a superset of GBK. Bytes that do not decode, and characters the ANSI code page
// lacks, are carried over unchanged, so no text is lost at a border.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// A text of the product, written in UTF-8 in the source, as ANSI bytes.
inline std::string Ansi(std::string_view utf8) { return Utf8ToAnsi(utf8); }

}  // namespace hangar
