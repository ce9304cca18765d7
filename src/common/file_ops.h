// File operations on ANSI paths. None throws; each reports success as its result.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

// True for a file or a folder of that name.
bool PathExists(std::string_view path);
bool IsFolder(std::string_view path);

// Creates one folder level; false when it exists already or its parent is missing.
bool CreateFolder(std::string_view path);
// Creates the folder with every missing parent; true when it exists afterwards.
bool CreateFolders(std::string_view path);

// Copies a file, overwriting the target.
bool CopyFileOverwrite(std::string_view from, std::string_view to);

// Deletes one file (not a folder) at once.
bool DeleteFile(std::string_view path);

// Deletes a folder with everything in it. Refuses an empty path, a bare drive ("C:", "C:\")
// and a bare root ("\", "/"), after leading blanks.
bool DeleteTree(std::string_view path);

struct FolderEntry {
  std::string name;  // ANSI
  bool is_folder = false;
};
// The entries of a folder in the file system's order, without "." and "..".
std::vector<FolderEntry> ListFolder(std::string_view path);

// The path of the entry of `folder` named `name` without regard to the case of ASCII letters,
// for names that come from Windows: an entry of exactly that name first, else the first such
// entry in ListFolder's order. JoinPath(folder, name) when there is none.
std::string FindEntryIgnoringCase(std::string_view folder, std::string_view name);

std::optional<std::string> ReadWholeFile(std::string_view path);

// Writes the whole file through a temporary file beside it and a rename, so that readers see
// either the old or the new content, never half a file.
bool WriteFileReplacing(std::string_view path, std::string_view bytes);

}  // namespace hangar
