// The changes that installs and uninstalls make to files in the game, behind one port, so that a
// test can make any one of them fail and see that nothing is lost.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hangar {

class PluginFiles {
 public:
  virtual ~PluginFiles() = default;

  // One folder level; false when it cannot be made (an existing one counts as made).
  virtual bool CreateFolder(std::string_view path) = 0;
  // The folder with every missing parent.
  virtual bool CreateFolders(std::string_view path) = 0;
  // Copies through a temporary file beside `to` and a rename, so that `to` holds the old or the
  // new bytes, never part of them, whenever the program is stopped. Refuses a read-only `to`.
  virtual bool CopyFile(std::string_view from, std::string_view to) = 0;
  // CopyFile for a `from` that nobody writes to afterwards, such as a file of an unpacked package:
  // the system may give `to` the same data instead of a copy of it (a hard link).
  virtual bool PlaceFile(std::string_view from, std::string_view to) { return CopyFile(from, to); }
  // Returns once what was written to the files in `paths` is on the disk.
  virtual bool FlushToDisk(const std::vector<std::string>& /*paths*/) { return true; }
  // Renames `from` to `to`, replacing a file there.
  virtual bool MoveFile(std::string_view from, std::string_view to) = 0;
  virtual bool RemoveFile(std::string_view path) = 0;
  // Only when it is empty.
  virtual bool RemoveEmptyFolder(std::string_view path) = 0;
  virtual bool DeleteTree(std::string_view path) = 0;
  // The whole file through a temporary file, flushed to the disk, and a rename.
  virtual bool WriteFile(std::string_view path, std::string_view bytes) = 0;
};

// The real file system.
PluginFiles& SystemPluginFiles();

// The suffix of the temporary files that CopyFile leaves beside its target when it is killed;
// OwnedName tells the process.
inline constexpr std::string_view kCopyingSuffix = ".saving-";

}  // namespace hangar
