#include "formats/package_preview.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "formats/package_info.h"
#include "formats/zip_archive.h"
#include "platform/native_path.h"

namespace hangar {

namespace {

// Larger entries are no description or picture of a plug-in; the unpacked files show them.
constexpr std::uint64_t kPreviewLimit = std::uint64_t{16} << 20;

// minizip's case-insensitive name comparison.
constexpr int kIgnoringCase = 2;

std::optional<std::string> ReadEntry(unzFile zip, std::string_view name) {
  unz_file_info64 info{};
  if (unzLocateFile(zip, std::string(name).c_str(), kIgnoringCase) != UNZ_OK ||
      unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > kPreviewLimit || unzOpenCurrentFile(zip) != UNZ_OK) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(info.uncompressed_size), '\0');
  const int read = bytes.empty()
                       ? 0
                       : unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
  char beyond = 0;
  const bool whole =
      read == static_cast<int>(bytes.size()) && unzReadCurrentFile(zip, &beyond, 1) == 0;
  // Closing checks the CRC of what was read, which holds only when the whole entry was.
  const bool intact = unzCloseCurrentFile(zip) == UNZ_OK;
  if (!whole || !intact) return std::nullopt;
  return bytes;
}

}  // namespace

PackagePreview ReadPackagePreview(std::string_view archive_path) {
  // A FIFO or a device is never opened, as in unpacking.
  if (!HasZipSignature(archive_path)) return {};
  const Archive zip = OpenArchive(NativePath(archive_path));
  if (zip == nullptr) return {};
  return {.info = ReadEntry(zip.get(), kPackageInfoFile).value_or(""),
          .picture = ReadEntry(zip.get(), kPackagePictureFile).value_or("")};
}

}  // namespace hangar
