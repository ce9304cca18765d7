// File operations on ANSI paths. None throws; each reports success as its result.
#pragma once

#include <cstdint>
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

// Makes `to`, which must not exist yet, a second name of the file `from` where its volume allows
// (a hard link: no byte is copied), a copy of it otherwise. For a `from` that nobody writes to
// afterwards: a change through either name would show through the other.
bool LinkOrCopyFile(std::string_view from, std::string_view to);

// Deletes one file (not a folder) at once.
bool RemoveFile(std::string_view path);

// Deletes a folder with everything in it. Refuses an empty path, a bare drive ("C:", "C:\")
// and a bare root ("\", "/"), after leading blanks. A symbolic link or junction in it is deleted
// itself, never followed.
bool DeleteTree(std::string_view path);

struct FolderEntry {
  std::string name;  // ANSI
  bool is_folder = false;
};
// The entries of a folder in the file system's order, without "." and ".."; none for a folder
// that cannot be read (ReadFolder tells that apart).
std::vector<FolderEntry> ListFolder(std::string_view path);

// The path of the entry of `folder` named `name` without regard to the case of ASCII letters,
// for names that come from Windows: an entry of exactly that name first, else the first such
// entry in ListFolder's order. JoinPath(folder, name) when there is none.
std::string FindEntryIgnoringCase(std::string_view folder, std::string_view name);

// Every file the programs read whole (settings, registers, package descriptions and pictures) is
// far smaller; a larger one is refused rather than read until memory runs out.
inline constexpr std::uint64_t kMaxWholeFileBytes = std::uint64_t{64} << 20;

// The bytes of a regular file of at most kMaxWholeFileBytes; nothing for a missing, unreadable or
// larger file, a folder, a pipe or a device. A pipe is not opened, so it never blocks the read.
std::optional<std::string> ReadWholeFile(std::string_view path);

// True when the volume that `path` (or its nearest existing folder) is on has too little free
// space for `bytes` more: what tells, after a write failed, that the disk is full.
bool NoRoomFor(std::string_view path, std::uint64_t bytes);

// The size of a file; 0 when it cannot be told.
std::uint64_t FileSizeOf(std::string_view path);

}  // namespace hangar
