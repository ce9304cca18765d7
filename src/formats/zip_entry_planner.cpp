#include "formats/zip_entry_planner.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "formats/zip_entry_name.h"
#include "formats/zip_extra_field.h"
#include "platform/native_path.h"

namespace hangar {

namespace {

namespace fs = std::filesystem;

// Reading the central directory needs room for an entry's name and its extra field, each at most
// 65535 bytes.
constexpr std::size_t kHeaderFieldSize = std::size_t{1} << 16;

// No file of a game plug-in comes near this size. An entry that declares as much is a damaged
// header or an archive made to fill the disk: it is refused by its declared size, before a byte
// of it is written, rather than once gigabytes have been written only to be removed again.
constexpr std::uint64_t kEntrySizeLimit = std::uint64_t{2} << 30;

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

}  // namespace

ZipEntryPlanner::ZipEntryPlanner(unzFile zip, std::string_view destination)
    : zip_(zip),
      destination_(destination),
      fields_(std::make_unique_for_overwrite<char[]>(2 * kHeaderFieldSize)) {}

UnpackProblem ZipEntryPlanner::Plan(std::uint64_t index, PlannedEntry& entry) {
  const int moved = index == 0 ? unzGoToFirstFile(zip_) : unzGoToNextFile(zip_);
  unz_file_info64 info{};
  char* const stored_name = fields_.get();
  char* const extra_field = fields_.get() + kHeaderFieldSize;
  if (moved != UNZ_OK ||
      unzGetCurrentFileInfo64(zip_, &info, stored_name, kHeaderFieldSize, extra_field,
                              kHeaderFieldSize, nullptr, 0) != UNZ_OK) {
    return UnpackProblem::kDamagedArchive;
  }
  const ZipEntryName entry_name =
      ReadZipEntryName({.stored_name = std::string_view(stored_name, info.size_filename),
                        .flags = static_cast<std::uint32_t>(info.flag),
                        .made_by = static_cast<std::uint32_t>(info.version),
                        .extra_field = std::string_view(extra_field, info.size_file_extra)});
  entry.name = ReplaceAll(entry_name.ansi, "/", "\\");
  // A name written under a stand-in for a character would be neither found by the game nor
  // removed by uninstall, which goes by the names of wbpinfo.
  if (!entry_name.exact) return UnpackProblem::kNameOutsideGbk;
  if (IsUnsafeRelativePath(entry.name)) return UnpackProblem::kUnsafeName;
  entry.target = NativePath(JoinPath(destination_, entry.name));
  entry.folder = (info.external_fa & 0x10) != 0 || (info.external_fa & 0x40000000) != 0 ||
                 EndsWithSeparator(entry.name);
  if (entry.folder) {
    return MakeFolders(entry.target, entry.made_folders) ? UnpackProblem::kNone
                                                         : UnpackProblem::kCannotCreateFolder;
  }
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
    return UnpackProblem::kUnsupportedMethod;
  }
  if ((info.flag & 1) != 0) return UnpackProblem::kEncrypted;
  const std::uint64_t size = ZipUncompressedSize(
      info.uncompressed_size, std::string_view(extra_field, info.size_file_extra));
  if (size >= kEntrySizeLimit) return UnpackProblem::kTooLarge;
  // Many archivers write no entries for folders. The name is safe, so its folders lie inside
  // the destination.
  if (!MakeFolders(entry.target.parent_path(), entry.made_folders)) {
    return UnpackProblem::kCannotCreateFolder;
  }
  if (unzGetFilePos64(zip_, &entry.position) != UNZ_OK) return UnpackProblem::kDamagedArchive;
  entry.time = EntryTime(info.tmu_date);
  entry.size = size;
  return UnpackProblem::kNone;
}

// fs::create_directories that notes the folders it made, so that they can be removed again,
// and asks the disk only about folders it has not seen yet.
bool ZipEntryPlanner::MakeFolders(fs::path folder, std::vector<fs::path>& made) {
  if (!folder.has_filename()) folder = folder.parent_path();
  std::vector<fs::path> missing;
  for (fs::path at = folder; !known_folders_.contains(at.native()); at = at.parent_path()) {
    std::error_code ec;
    const fs::file_status status = fs::status(at, ec);
    if (fs::is_directory(status)) break;
    if (status.type() != fs::file_type::not_found || !at.has_relative_path()) return false;
    missing.push_back(at);
  }
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    std::error_code ec;
    if (fs::create_directory(*at, ec)) {
      made.push_back(*at);
    } else if (ec) {
      return false;
    }
  }
  for (fs::path at = folder; known_folders_.insert(at.native()).second;) at = at.parent_path();
  return true;
}

}  // namespace hangar
