/*
 * Opens a package through minizip, and separately tells by its first four bytes whether a file is
 * one.
 */
#include "formats/zip_archive.h"

#include <fstream>
#include <system_error>

#include "platform/native_path.h"
#include "platform/zip_file_functions.h"

namespace hangar {

namespace fs = std::filesystem;

Archive OpenArchive(const fs::path& path) {
  zlib_filefunc64_def file_functions = NativePathZipFileFunctions();
  // minizip copies the function table while opening, so a local one is enough.
  return Archive(unzOpen2_64(path.c_str(), &file_functions));
}

bool HasZipSignature(std::string_view archive_path) {
  std::error_code ec;
  if (!fs::is_regular_file(NativePath(archive_path), ec)) return false;
  char head[32] = {};
  std::ifstream in(NativePath(archive_path), std::ios::binary);
  in.read(head, sizeof head);
  // A failed open reads nothing, so it gives false like a short file.
  return in.gcount() >= 4 && std::string_view(head, 4) == "PK\x03\x04";
}

}  // namespace hangar
