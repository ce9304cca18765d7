// Unpacks any bytes as an archive: whatever the entries say, nothing may crash and nothing may be
// written outside the destination folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/path_text.h"
#include "formats/zip_unpacker.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"

namespace {

const std::string& WorkFolder() {
  static const std::string folder = hangar::AnsiPath(
      std::filesystem::temp_directory_path() / ("hangar-fuzz-unpack-" + std::to_string(getpid())));
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string work = WorkFolder();
  const std::string archive = hangar::JoinPath(work, "package.wbp");
  // The destination lies two levels down, so that an escape by ".." would land in `work`.
  const std::string destination = hangar::JoinPath(work, "a\\b");
  hangar::CreateFolders(work);
  hangar::WriteFileReplacing(archive, std::string(reinterpret_cast<const char*>(data), size));
  hangar::ZipUnpacker().Unpack(archive, destination);
  const std::vector<hangar::FolderEntry> entries = hangar::ListFolder(work);
  if (entries.size() > 2) __builtin_trap();
  for (const hangar::FolderEntry& entry : hangar::ListFolder(hangar::JoinPath(work, "a"))) {
    if (entry.name != "b") __builtin_trap();
  }
  hangar::DeleteTree(work);
  return 0;
}
