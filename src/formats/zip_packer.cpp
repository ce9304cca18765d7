/*
 * Builds an archive under a temporary name and renames it over the target once it is complete.
 * Each entry takes its data from memory or, in chunks, from a file on disk. A failure at any step
 * travels up as false to PackFiles, which then removes the temporary file.
 */
#include "formats/zip_packer.h"

#include <zip.h>

#include <fstream>

#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/owned_name.h"
#include "platform/zip_file_functions.h"

namespace hangar {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

bool CopyIntoEntry(zipFile zip, const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return false;
  std::string chunk(kChunk, '\0');
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto read = static_cast<unsigned>(in.gcount());
    if (read > 0 && zipWriteInFileInZip(zip, chunk.data(), read) != ZIP_OK) return false;
  }
  // Reading past the end stops the loop as a read error does; only the end of the file sets eof,
  // so an entry cut short by an error is not taken for whole.
  return in.eof();
}

bool WriteEntry(zipFile zip, const PackedFile& file) {
  if (!file.bytes && IsFolder(file.path)) return false;
  const std::uint64_t size = file.bytes ? file.bytes->size() : FileSizeOf(file.path);
  zip_fileinfo info{};
  info.tmz_date.tm_mday = 1;
  info.tmz_date.tm_year = 1980;
  info.external_fa = 0x20;
  // Zip64 has to be chosen before the data is written, hence the size taken up front. 0xFFFFFFFF
  // itself is the Zip64 mark, so it already needs the wide form.
  if (zipOpenNewFileInZip64(zip, file.entry_name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0,
                            0, size >= 0xFFFFFFFF ? 1 : 0) != ZIP_OK) {
    return false;
  }
  const bool copied = file.bytes
                          ? zipWriteInFileInZip(zip, file.bytes->data(),
                                                static_cast<unsigned>(file.bytes->size())) == ZIP_OK
                          : CopyIntoEntry(zip, file.path);
  return zipCloseFileInZip(zip) == ZIP_OK && copied;
}

bool WriteArchive(const std::string& path, const std::vector<PackedFile>& files) {
  zlib_filefunc64_def file_functions = NativePathZipFileFunctions();
  zipFile zip =
      zipOpen2_64(NativePath(path).c_str(), APPEND_STATUS_CREATE, nullptr, &file_functions);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const PackedFile& file : files) ok = ok && WriteEntry(zip, file);
  // Closed even after a failed entry, to release the handle; flushed before the caller's rename
  // puts the file in the old one's place.
  return zipClose(zip, nullptr) == ZIP_OK && ok && FlushFilesToDisk({path});
}

}  // namespace

bool PackFiles(std::string_view archive_path, const std::vector<PackedFile>& files) {
  const std::string temporary = OwnedName(std::string(archive_path) + ".saving-", 0);
  if (WriteArchive(temporary, files) && RenameReplacing(temporary, archive_path)) return true;
  RemoveFile(temporary);
  return false;
}

}  // namespace hangar
