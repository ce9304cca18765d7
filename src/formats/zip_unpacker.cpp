#include "formats/zip_unpacker.h"

#include <unzip.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/native_path.h"
#include "formats/zip_entry_name.h"
#include "platform/zip_file_functions.h"

namespace hangar {

namespace {

namespace fs = std::filesystem;

// One buffer for the whole archive, for writing each file in few large blocks. Before that it
// holds the entry's name and its extra field, each at most 65535 bytes.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
constexpr std::size_t kHeaderFieldSize = std::size_t{1} << 16;

constexpr fs::perms kNormalFile =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

bool HasZipSignature(std::string_view archive_path) {
  // Only a regular file is opened: a FIFO would keep the open waiting for a writer, a device
  // would be read without end.
  std::error_code ec;
  if (!fs::is_regular_file(NativePath(archive_path), ec)) return false;
  char head[32] = {};
  std::ifstream in(NativePath(archive_path), std::ios::binary);
  in.read(head, sizeof head);
  return in.gcount() >= 4 && std::string_view(head, 4) == "PK\x03\x04";
}

class ArchiveCloser {
 public:
  explicit ArchiveCloser(unzFile zip) : zip_(zip) {}
  ~ArchiveCloser() { unzClose(zip_); }
  ArchiveCloser(const ArchiveCloser&) = delete;
  ArchiveCloser& operator=(const ArchiveCloser&) = delete;

 private:
  unzFile zip_;
};

// DOS dates are local times, as the archiver's clock showed them.
fs::file_time_type EntryTime(const tm_unz& date) {
  std::tm local{};
  local.tm_year = static_cast<int>(date.tm_year) - 1900;
  local.tm_mon = static_cast<int>(date.tm_mon);
  local.tm_mday = static_cast<int>(date.tm_mday);
  local.tm_hour = static_cast<int>(date.tm_hour);
  local.tm_min = static_cast<int>(date.tm_min);
  local.tm_sec = static_cast<int>(date.tm_sec);
  local.tm_isdst = -1;
  const auto since_epoch = std::chrono::system_clock::from_time_t(std::mktime(&local));
  return std::chrono::file_clock::from_sys(since_epoch);
}

const char* OpenFailureReason(int error) {
  if (error == ENOENT || error == ENOTDIR) return "文件夹不存在";
  if (error == ENOSPC) return "磁盘已满";
  return "无法创建文件";
}

// Unpacks the entries of one archive into one destination folder. Each step answers with the
// reason it failed, in Chinese for the user, or an empty text when it succeeded.
class EntryWriter {
 public:
  EntryWriter(unzFile zip, std::string_view destination)
      : zip_(zip),
        destination_(destination),
        buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

  // Unpacks the archive's current entry; `name` receives its name with "\" separators.
  std::string WriteCurrent(std::string& name) {
    unz_file_info64 info{};
    char* const stored_name = buffer_.get();
    char* const extra_field = buffer_.get() + kHeaderFieldSize;
    if (unzGetCurrentFileInfo64(zip_, &info, stored_name, kHeaderFieldSize, extra_field,
                                kHeaderFieldSize, nullptr, 0) != UNZ_OK) {
      return "压缩包已损坏";
    }
    const ZipEntryName entry_name =
        ReadZipEntryName({.stored_name = std::string_view(stored_name, info.size_filename),
                          .flags = static_cast<std::uint32_t>(info.flag),
                          .made_by = static_cast<std::uint32_t>(info.version),
                          .extra_field = std::string_view(extra_field, info.size_file_extra)});
    name = ReplaceAll(entry_name.ansi, "/", "\\");
    // A name written under a stand-in for a character would be neither found by the game nor
    // removed by uninstall, which goes by the names of wbpinfo.
    if (!entry_name.exact) return "文件名含有 GBK 编码无法表示的字符";
    if (IsUnsafeRelativePath(name)) return "文件名不安全";
    const std::string target = JoinPath(destination_, name);
    const bool folder = (info.external_fa & 0x10) != 0 || (info.external_fa & 0x40000000) != 0 ||
                        EndsWithSeparator(name);
    if (folder) return CreateFolders(target) ? "" : "无法创建文件夹";
    return WriteFile(info, NativePath(target));
  }

 private:
  std::string WriteFile(const unz_file_info64& info, const fs::path& target) {
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
      return "不支持的压缩方式";
    }
    if ((info.flag & 1) != 0) return "文件已加密，无法解压";
    // Many archivers write no entries for folders. The name is safe, so its folders lie inside
    // the destination.
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return "无法创建文件夹";
    if (unzOpenCurrentFile(zip_) != UNZ_OK) return "压缩包已损坏";
    std::string reason = CopyData(info.uncompressed_size, target);
    if (unzCloseCurrentFile(zip_) != UNZ_OK && reason.empty()) reason = "数据损坏，无法解压";
    if (!reason.empty()) {
      // A half-written file is no file of the package; leaving it would let it be installed.
      fs::remove(target, ec);
      return reason;
    }
    fs::last_write_time(target, EntryTime(info.tmu_date), ec);
    fs::permissions(target, kNormalFile, ec);
    return "";
  }

  std::string CopyData(std::uint64_t expected_size, const fs::path& target) {
    std::error_code ec;
    if (fs::is_regular_file(target, ec)) fs::permissions(target, kNormalFile, ec);
    std::ofstream out;
    // Unbuffered: each block goes to the file in one write.
    out.rdbuf()->pubsetbuf(nullptr, 0);
    errno = 0;
    out.open(target, std::ios::binary | std::ios::trunc);
    if (!out) return OpenFailureReason(errno);
    std::uint64_t written = 0;
    for (;;) {
      const int read = unzReadCurrentFile(zip_, buffer_.get(), kBufferSize);
      if (read < 0) return "数据损坏，无法解压";
      if (read == 0) break;
      errno = 0;
      if (!out.write(buffer_.get(), read)) return errno == ENOSPC ? "磁盘已满" : "无法写入文件";
      written += static_cast<std::uint64_t>(read);
    }
    errno = 0;
    out.close();
    if (!out) return errno == ENOSPC ? "磁盘已满" : "无法写入文件";
    return written == expected_size ? "" : "数据损坏，无法解压";
  }

  unzFile zip_;
  std::string destination_;
  std::unique_ptr<char[]> buffer_;
};

// Walks the entries; returns the report of the loop, progress raised after each written entry.
UnpackReport WriteEntries(unzFile zip, std::uint64_t total, std::string_view destination,
                          const ZipUnpacker::ProgressHandler& progress) {
  UnpackReport report;
  EntryWriter writer(zip, destination);
  for (std::uint64_t i = 0; i < total; ++i) {
    const int moved = i == 0 ? unzGoToFirstFile(zip) : unzGoToNextFile(zip);
    std::string name;
    std::string reason = moved == UNZ_OK ? writer.WriteCurrent(name) : "压缩包已损坏";
    if (!reason.empty()) {
      report.entry = std::move(name);
      report.reason = std::move(reason);
      return report;
    }
    if (progress) progress(static_cast<int>(i * 100 / total));
  }
  report.result = 1;
  return report;
}

}  // namespace

UnpackReport ZipUnpacker::Unpack(std::string_view archive_path, std::string_view destination,
                                 const ProgressHandler& progress) const {
  UnpackReport report;
  if (archive_path.empty() || destination.empty() || !PathExists(archive_path)) {
    report.result = -1;
    report.reason =
        archive_path.empty() || destination.empty() ? "未指定压缩包或目标文件夹" : "压缩包不存在";
    return report;
  }
  if (!CreateFolders(destination)) {
    report.reason = "无法创建目标文件夹";
    return report;
  }
  if (!HasZipSignature(archive_path)) {
    report.reason = "不是 ZIP 压缩包";
    return report;
  }
  const fs::path native_archive = NativePath(archive_path);
  zlib_filefunc64_def file_functions = NativePathZipFileFunctions();
  unzFile zip = unzOpen2_64(native_archive.c_str(), &file_functions);
  if (zip == nullptr) {
    report.reason = "无法打开压缩包";
    return report;
  }
  ArchiveCloser closer(zip);
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
    report.reason = "无法读取压缩包目录";
    return report;
  }
  report = WriteEntries(zip, global.number_entry, destination, progress);
  if (progress) progress(100);
  return report;
}

}  // namespace hangar
