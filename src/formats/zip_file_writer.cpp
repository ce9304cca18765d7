#include "formats/zip_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace hangar {

namespace {

namespace fs = std::filesystem;

// Each writer has one buffer, for writing each file in few large blocks.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;

constexpr fs::perms kNormalFile =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

UnpackProblem OpenFailure(int error) {
  if (error == ENOENT || error == ENOTDIR) return UnpackProblem::kFolderMissing;
  if (error == ENOSPC) return UnpackProblem::kDiskFull;
  return UnpackProblem::kCannotCreateFile;
}

UnpackProblem WriteFailure(int error) {
  return error == ENOSPC ? UnpackProblem::kDiskFull : UnpackProblem::kCannotWriteFile;
}

}  // namespace

ZipFileWriter::ZipFileWriter(unzFile zip)
    : zip_(zip), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

UnpackProblem ZipFileWriter::Write(const PlannedEntry& entry,
                                   const std::function<bool()>& cut_short) {
  std::error_code ec;
  if (unzGoToFilePos64(zip_, &entry.position) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK) {
    // A file of the player's stays as it was; one made for the entry is no file of the package.
    if (entry.made_empty) fs::remove(entry.target, ec);
    return UnpackProblem::kDamagedArchive;
  }
  UnpackProblem problem = CopyData(entry, cut_short);
  if (unzCloseCurrentFile(zip_) != UNZ_OK && problem == UnpackProblem::kNone) {
    problem = UnpackProblem::kDamagedData;
  }
  if (problem != UnpackProblem::kNone) {
    // A half-written file is no file of the package; leaving it would let it be installed.
    fs::remove(entry.target, ec);
    return problem;
  }
  fs::last_write_time(entry.target, entry.time, ec);
  fs::permissions(entry.target, kNormalFile, ec);
  return UnpackProblem::kNone;
}

UnpackProblem ZipFileWriter::CopyData(const PlannedEntry& entry,
                                      const std::function<bool()>& cut_short) {
  std::error_code ec;
  if (!entry.made_empty && fs::is_regular_file(entry.target, ec)) {
    fs::permissions(entry.target, kNormalFile, ec);
  }
  std::ofstream out;
  // Unbuffered: each block goes to the file in one write.
  out.rdbuf()->pubsetbuf(nullptr, 0);
  // A file made empty for the entry is not truncated again: ext4 starts writing a truncated
  // file out to the disk as soon as it is closed, which costs more than all the rest.
  const std::ios::openmode mode =
      entry.made_empty ? std::ios::binary | std::ios::in : std::ios::binary | std::ios::trunc;
  errno = 0;
  out.open(entry.target, mode);
  if (!out) return OpenFailure(errno);
  std::uint64_t written = 0;
  for (;;) {
    // Only an entry after the one that failed is cut short, and only the first failure is
    // reported.
    if (cut_short && cut_short()) return UnpackProblem::kCutShort;
    // One byte past the declared size tells that the data runs on, so nothing beyond that size
    // is written, whatever size minizip took from the header.
    const auto wanted =
        static_cast<unsigned>(std::min<std::uint64_t>(kBufferSize, entry.size - written + 1));
    const int read = unzReadCurrentFile(zip_, buffer_.get(), wanted);
    if (read < 0 || written + static_cast<std::uint64_t>(read) > entry.size) {
      return UnpackProblem::kDamagedData;
    }
    if (read == 0) break;
    errno = 0;
    if (!out.write(buffer_.get(), read)) return WriteFailure(errno);
    written += static_cast<std::uint64_t>(read);
  }
  errno = 0;
  out.close();
  if (!out) return WriteFailure(errno);
  return written == entry.size ? UnpackProblem::kNone : UnpackProblem::kDamagedData;
}

}  // namespace hangar
