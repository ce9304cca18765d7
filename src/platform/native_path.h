// Paths are ANSI texts with "\" separators, built like on Windows. This is the one place where
// such a text becomes a path of the file system, and back. The helpers that only read the text
// are in common/path_text.h.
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

// The parent folder of an ANSI path, in the same form.
std::string ParentFolder(std::string_view path);

}  // namespace hangar
