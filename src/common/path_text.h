// Paths as ANSI texts with "\" separators, built like on Windows: what can be told from the text
// alone, without the file system.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

// True for a name that would lead outside the folder it is relative to: absolute ("\" or "/"
// first, or a drive letter and ":"), or with ".." as one of its parts.
bool IsUnsafeRelativePath(std::string_view ansi_name);

// True when the last character is a "\" or "/" (not the trail byte of a double-byte one).
bool EndsWithSeparator(std::string_view text);

// True for a text that names one folder and nothing else: no separator, drive, wildcard or
// control character, not "." or "..", not ending in a blank or a dot.
bool IsPlainFolderName(std::string_view name);

// Joins a folder and a name with one "\" between them, unless the folder already ends in one.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace hangar
