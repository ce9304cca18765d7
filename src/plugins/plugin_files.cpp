/*
 * Carries out the file changes of the port on the real file system, mostly by handing them to the
 * platform functions. Copying and placing share one path: the data goes to a temporary file beside
 * the target, and a rename then swaps it in. Failures come back as false rather than as exceptions
 * from the file system calls made here.
 */
#include "plugins/plugin_files.h"

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/owned_name.h"
#include "platform/replacing_write.h"

namespace hangar {

namespace {

class SystemFiles : public PluginFiles {
 public:
  bool CreateFolder(std::string_view path) override {
    // The qualified name reaches the platform function; unqualified, the call would find this
    // method again.
    return hangar::CreateFolder(path) || IsFolder(path);
  }
  bool CreateFolders(std::string_view path) override { return hangar::CreateFolders(path); }
  bool CopyFile(std::string_view from, std::string_view to) override {
    return ThroughTemporary(
        to, [from](const std::string& temporary) { return CopyFileOverwrite(from, temporary); });
  }
  bool PlaceFile(std::string_view from, std::string_view to) override {
    return ThroughTemporary(
        to, [from](const std::string& temporary) { return LinkOrCopyFile(from, temporary); });
  }
  bool FlushToDisk(const std::vector<std::string>& paths) override {
    return FlushFilesToDisk(paths);
  }
  bool MoveFile(std::string_view from, std::string_view to) override {
    return RenameReplacing(from, to);
  }
  bool RemoveFile(std::string_view path) override { return hangar::RemoveFile(path); }
  bool RemoveEmptyFolder(std::string_view path) override {
    std::error_code ec;
    // std::filesystem::remove would delete a plain file too, so the folder test has to come first.
    // A folder that still holds something makes it fail, and `ec` takes the error instead of a
    // throw.
    return IsFolder(path) && std::filesystem::remove(NativePath(path), ec);
  }
  bool DeleteTree(std::string_view path) override { return hangar::DeleteTree(path); }
  bool WriteFile(std::string_view path, std::string_view bytes) override {
    return WriteFileReplacing(path, bytes);
  }

 private:
  // `make` fills a temporary file beside `to`, which a rename then puts in its place, so that `to`
  // holds the old or the new bytes whenever the program is stopped. Refuses a read-only `to`.
  template <typename Make>
  static bool ThroughTemporary(std::string_view to, const Make& make) {
    // Tested before anything is made, so a refusal leaves no temporary file behind.
    if (IsReadOnlyFile(to)) return false;
    // The random number sets apart the temporary names of separate copies to the same target.
    const std::string temporary =
        std::string(to) + OwnedName(kCopyingSuffix, std::random_device{}());
    // The rename runs only after `make` has succeeded, so a failed copy leaves `to` as it was.
    // Either failure falls through to removing the temporary file.
    if (make(temporary) && RenameReplacing(temporary, to)) return true;
    hangar::RemoveFile(temporary);
    return false;
  }
};

}  // namespace

// One object for the whole program, made at the first call; callers hold a reference and must not
// delete it.
PluginFiles& SystemPluginFiles() {
  static SystemFiles files;
  return files;
}

}  // namespace hangar
