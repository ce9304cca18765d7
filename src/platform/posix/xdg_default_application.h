// The program that the desktop opens files of a MIME type with, looked up in the user's and the
// system's XDG folders as the freedesktop rules for mimeapps.list have it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

struct XdgSearchFolders {
  // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS.
  std::vector<std::filesystem::path> config;
  // $XDG_DATA_HOME, then $XDG_DATA_DIRS.
  std::vector<std::filesystem::path> data;
  // The names in $XDG_CURRENT_DESKTOP, in lower case: their own mimeapps.list files come first.
  std::vector<std::string> desktops;
};

// The folders as the environment gives them.
XdgSearchFolders XdgSearchFoldersOfEnvironment();

// Whether a MIME database of the data folders (mime/globs2) gives the type the glob.
bool MimeTypeHasGlob(const XdgSearchFolders& folders, std::string_view mime_type,
                     std::string_view glob);

// The program of the first installed desktop entry (applications/ + its id, in a data folder)
// that the mimeapps.list files give as the type's default application, then as an added
// association, and then that the mimeinfo.cache files list for the type. As with GIO, an entry
// is installed when its Exec line names a program that is there: one named by an absolute path
// must exist, a bare name is left to the search along PATH. Nothing when no entry is installed.
// Removed associations are not looked at: nothing of ours writes them.
std::optional<std::string> DefaultApplicationProgram(const XdgSearchFolders& folders,
                                                     std::string_view mime_type);

}  // namespace hangar
