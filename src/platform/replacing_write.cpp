#include "platform/replacing_write.h"

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/file_io.h"
#include "platform/native_path.h"
#include "platform/owned_name.h"

namespace hangar {

namespace fs = std::filesystem;

bool WriteFileReplacing(std::string_view path, std::string_view bytes) {
  // The rename would replace a read-only file all the same.
  if (path.empty() || IsReadOnlyFile(path)) return false;
  // A name of its own for each write, so that two processes writing at once never share one,
  // and one that names its process, so that a later write removes what a killed one left.
  constexpr std::string_view kSaving = ".saving-";
  const fs::path native = NativePath(path);
  if (native.has_parent_path()) {
    RemoveLeftoversOfEndedRuns(AnsiPath(native.parent_path()),
                               AnsiPath(native.filename()) + std::string(kSaving));
  }
  const std::string temporary = std::string(path) + OwnedName(kSaving, std::random_device{}());
  // Flushed before the rename: otherwise a power cut soon after can leave the new name on a file
  // whose content never reached the disk.
  if (WriteFileToDisk(temporary, bytes) && RenameReplacing(temporary, path)) return true;
  std::error_code ec;
  fs::remove(NativePath(temporary), ec);
  return false;
}

}  // namespace hangar
