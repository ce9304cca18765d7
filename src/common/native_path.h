// Paths are ANSI texts with "\" separators, built like on Windows. This is the one place where
// such a text becomes a path of the file system, and back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hangar {

// On Windows through the ANSI code page to wide characters, an absolute path too long for
// MAX_PATH in the form "\\?\C:\..." that has no such limit; elsewhere GB18030 to UTF-8, then
// every "\" to "/" (after decoding, so a trail byte 0x5C is never taken for a separator).
std::filesystem::path NativePath(std::string_view ansi_path);

// The reverse: a file-system path as ANSI text in the platform's own separators, without the
// "\\?\" of the long form.
std::string AnsiPath(const std::filesystem::path& path);

// An ANSI path as the player knows paths on this platform ("/home/a/bin/modsetup" elsewhere
// than on Windows), for showing only: what is stored keeps the "\" form.
std::string ShownPath(std::string_view ansi_path);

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

// The parent folder of an ANSI path, in the same form.
std::string ParentFolder(std::string_view path);

}  // namespace hangar
