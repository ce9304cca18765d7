// Paths past MAX_PATH: the Win32 file functions take them in the form "\\?\C:\..." only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// Shorter paths stay in the usual form: MinGW's std::filesystem misreads "\\?\" when it takes a
// path apart (weakly_canonical gives "Z:\?\C:\..."), and other programs and the shell expect the
// usual form. CreateDirectoryW, which keeps room for an 8.3 name, has the lowest limit.
inline constexpr std::size_t kLongPathFrom = 260 - 12;

// "\\?\C:\..." for an absolute path on a drive, "\\?\UNC\server\share\..." for a network path;
// any other path, and one in that form already, unchanged. The prefix makes the system take the
// path exactly as it is, so the normalisation Win32 would have done comes first: "/" becomes "\",
// "." and ".." parts go, and so do the trailing dots and blanks of the last part.
std::wstring LongPath(std::wstring_view path);

// The absolute form of a path in the usual form, as Win32 takes it: "/" becomes "\", "." and ".."
// parts go, a relative path is taken from the current folder. Nothing when the system cannot.
std::optional<std::wstring> FullPath(std::wstring_view path);

// The usual form of a path given in the long form; any other path unchanged.
std::wstring WithoutLongPathPrefix(std::wstring_view path);

}  // namespace hangar
