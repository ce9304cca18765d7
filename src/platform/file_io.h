// Whole-file reads and writes where the systems differ: who may rename a file while it is read,
// how a write reaches the disk, and when a rename over a file in use goes through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

// The bytes of the regular file at `path` when it holds at most `max_bytes`; nothing for a
// folder, a pipe, a device, a larger file or one that cannot be read. What is not a regular file
// is never opened, so a pipe cannot block the caller. On Windows the file is open with every
// sharing mode, so that a save of another program may replace it meanwhile.
std::optional<std::string> ReadRegularFile(std::string_view path, std::uint64_t max_bytes);

// Creates `path` (or empties the file there), writes `bytes` and returns only once the system
// has put them on the disk.
bool WriteFileToDisk(std::string_view path, std::string_view bytes);

// Returns once the data of every file in `paths` is on the disk, not only in the system's cache:
// on Windows file by file, elsewhere each volume holding them at once.
bool FlushFilesToDisk(const std::vector<std::string>& paths);

// Renames the file `from` to `to`, replacing a file of that name. On Windows a rename that
// another program's open handle refuses is tried again for about a second.
bool RenameReplacing(std::string_view from, std::string_view to);

// True for an existing file that must not be written: without any write permission (checked on
// the permission bits too, which the superuser's access check ignores), or with the read-only
// attribute on Windows.
bool IsReadOnlyFile(std::string_view path);

// True when the running user may create files in the existing folder `folder`. On Windows a file
// is created there and removed again, as only that tells what its access lists allow.
bool CanCreateFilesIn(std::string_view folder);

}  // namespace hangar
