#include "formats/zip_unpacker.h"

#include <unzip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "formats/zip_entry_name.h"
#include "formats/zip_extra_field.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/zip_file_functions.h"

namespace hangar {

namespace {

namespace fs = std::filesystem;

// Each writer has one buffer, for writing each file in few large blocks. Reading the central
// directory needs room for an entry's name and its extra field, each at most 65535 bytes.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
constexpr std::size_t kHeaderFieldSize = std::size_t{1} << 16;

// Below either, starting threads and opening the archive again costs more than it saves.
constexpr std::uint64_t kParallelEntries = 8;
constexpr std::uintmax_t kParallelBytes = std::uintmax_t{256} << 10;

constexpr std::size_t kNoEntry = std::numeric_limits<std::size_t>::max();

// No file of a game plug-in comes near this size. An entry that declares as much is a damaged
// header or an archive made to fill the disk: it is refused by its declared size, before a byte
// of it is written, rather than once gigabytes have been written only to be removed again.
constexpr std::uint64_t kEntrySizeLimit = std::uint64_t{2} << 30;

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

struct ArchiveCloser {
  void operator()(unzFile zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<std::remove_pointer_t<unzFile>, ArchiveCloser>;

Archive OpenArchive(const fs::path& path) {
  zlib_filefunc64_def file_functions = NativePathZipFileFunctions();
  return Archive(unzOpen2_64(path.c_str(), &file_functions));
}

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

UnpackProblem OpenFailure(int error) {
  if (error == ENOENT || error == ENOTDIR) return UnpackProblem::kFolderMissing;
  if (error == ENOSPC) return UnpackProblem::kDiskFull;
  return UnpackProblem::kCannotCreateFile;
}

UnpackProblem WriteFailure(int error) {
  return error == ENOSPC ? UnpackProblem::kDiskFull : UnpackProblem::kCannotWriteFile;
}

// An entry as read from the central directory, its name checked and its folders made.
struct PlannedEntry {
  std::string name;  // with "\" separators
  fs::path target;
  bool folder = false;  // complete once planned
  // Nothing went by the file's name, so it was created empty for this entry: no earlier entry
  // and no file of the player's shares it, and it may be written ahead of earlier entries.
  bool made_empty = false;
  unz64_file_pos position{};
  fs::file_time_type time{};
  std::uint64_t size = 0;
  std::vector<fs::path> made_folders;  // shallowest first
};

// Reads the entries in central-directory order, checks their names and makes their folders (a
// folder entry's own, a file's parents) in that order, as unpacking entry by entry does.
class Planner {
 public:
  Planner(unzFile zip, std::string_view destination)
      : zip_(zip),
        destination_(destination),
        fields_(std::make_unique_for_overwrite<char[]>(2 * kHeaderFieldSize)) {}

  unzFile zip() const { return zip_; }

  // Moves to entry `index`, the one after the last planned, and plans it. Answers why it failed,
  // or kNone; `entry.name` is set once the name is read.
  UnpackProblem Plan(std::uint64_t index, PlannedEntry& entry) {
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

 private:
  // fs::create_directories that notes the folders it made, so that they can be removed again,
  // and asks the disk only about folders it has not seen yet.
  bool MakeFolders(fs::path folder, std::vector<fs::path>& made) {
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

  unzFile zip_;
  std::string destination_;
  std::unique_ptr<char[]> fields_;
  std::unordered_set<fs::path::string_type> known_folders_;
};

// Writes file entries through one handle of the archive. A handle is not safe to share, so each
// thread has a writer of its own.
class FileWriter {
 public:
  explicit FileWriter(unzFile zip)
      : zip_(zip), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

  // Answers why it failed, or kNone. `cut_short`, when given, is asked between blocks.
  UnpackProblem Write(const PlannedEntry& entry, const std::function<bool()>& cut_short) {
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

 private:
  UnpackProblem CopyData(const PlannedEntry& entry, const std::function<bool()>& cut_short) {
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

  unzFile zip_;
  std::unique_ptr<char[]> buffer_;
};

// The calling thread alone, entry after entry.
UnpackReport UnpackInTurn(Planner& planner, std::uint64_t total,
                          const ZipUnpacker::ProgressHandler& progress) {
  UnpackReport report;
  FileWriter writer(planner.zip());
  for (std::uint64_t i = 0; i < total; ++i) {
    PlannedEntry entry;
    UnpackProblem problem = planner.Plan(i, entry);
    if (problem == UnpackProblem::kNone && !entry.folder) problem = writer.Write(entry, {});
    if (problem != UnpackProblem::kNone) {
      report.entry = std::move(entry.name);
      report.problem = problem;
      return report;
    }
    if (progress) progress(static_cast<int>(i * 100 / total));
  }
  return report;
}

// The calling thread plans the entries in order, creating each new file empty, and reports the
// progress; worker threads write the files, taking them in order. A file that existed before is
// written only once every entry ahead of it is complete, so nothing of the player's is touched
// that unpacking entry by entry would not touch. When an entry fails, the entries after it are
// no longer started, and the files and folders made for them are removed again.
class ParallelUnpack {
 public:
  ParallelUnpack(Planner& planner, std::uint64_t total,
                 const ZipUnpacker::ProgressHandler& progress)
      : planner_(planner), total_(total), progress_(progress) {}

  // Answers whether any worker started; with none, nothing has been done.
  bool StartWorkers(std::vector<Archive> handles) {
    for (Archive& handle : handles) {
      try {
        workers_.emplace_back([this, zip = std::move(handle)] { Work(zip.get()); });
      } catch (const std::system_error&) {
        break;
      }
    }
    std::lock_guard lock(mutex_);
    running_ = workers_.size();
    return running_ > 0;
  }

  UnpackReport Run() {
    Plan();
    Await(kNoEntry, [this] { return running_ == 0; });
    workers_.clear();
    UnpackReport report;
    if (stop_ == kNoEntry) return report;
    RemoveEntriesAfter(stop_);
    report.entry = std::move(failure_.name);
    report.problem = failure_.problem;
    return report;
  }

 private:
  struct Failure {
    std::string name;
    UnpackProblem problem = UnpackProblem::kNone;
  };

  void Plan() {
    for (std::uint64_t i = 0; i < total_ && i < stop_; ++i) {
      PlannedEntry entry;
      const UnpackProblem problem = planner_.Plan(i, entry);
      bool unknown = false;
      if (problem == UnpackProblem::kNone && !entry.folder) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(entry.target, ec);
        if (status.type() == fs::file_type::not_found) {
          entry.made_empty = std::ofstream(entry.target, std::ios::binary).is_open();
        }
        unknown = !entry.made_empty && !fs::exists(status);
      }
      if (!Publish(std::move(entry), problem)) break;
      if (unknown) {
        // A file that could not be created, or not even looked at, may yet be written in its
        // turn; nothing planned after it may take its place first.
        Await(i, [this, i] { return prefix_ > i || stop_ <= i; });
      } else {
        Await(kNoEntry, [] { return true; });
      }
    }
    std::lock_guard lock(mutex_);
    planning_over_ = true;
    work_.notify_all();
  }

  // Answers whether the entry was planned without failure.
  bool Publish(PlannedEntry entry, UnpackProblem problem) {
    std::lock_guard lock(mutex_);
    const std::size_t index = entries_.size();
    done_.push_back(problem == UnpackProblem::kNone && entry.folder);
    if (problem != UnpackProblem::kNone && index < stop_) {
      stop_ = index;
      failure_ = {entry.name, problem};
    }
    entries_.push_back(std::move(entry));
    AdvancePrefix();
    work_.notify_all();
    return stop_ != index;
  }

  // The next file for a worker to write, or none when nothing is left to write.
  const PlannedEntry* Claim(std::size_t& index) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (next_ >= stop_) return nullptr;
      if (next_ < entries_.size()) {
        index = next_++;
        const PlannedEntry& entry = entries_[index];
        if (entry.folder) continue;
        if (!entry.made_empty) {
          work_.wait(lock, [&] { return prefix_ >= index || stop_ < index; });
          if (stop_ < index) return nullptr;
        }
        return &entry;
      }
      if (planning_over_) return nullptr;
      work_.wait(lock);
    }
  }

  void Complete(std::size_t index, UnpackProblem problem) {
    std::lock_guard lock(mutex_);
    if (problem == UnpackProblem::kNone) {
      done_[index] = true;
      AdvancePrefix();
    } else if (index < stop_) {
      stop_ = index;
      failure_ = {entries_[index].name, problem};
      work_.notify_all();
      caller_.notify_one();
    }
  }

  void Work(unzFile zip) {
    FileWriter writer(zip);
    std::size_t index = 0;
    while (const PlannedEntry* entry = Claim(index)) {
      Complete(index, writer.Write(*entry, [this, index] { return stop_ < index; }));
    }
    std::lock_guard lock(mutex_);
    --running_;
    caller_.notify_one();
  }

  void AdvancePrefix() {
    const std::size_t before = prefix_;
    while (prefix_ < done_.size() && done_[prefix_]) ++prefix_;
    if (prefix_ == before) return;
    work_.notify_all();
    // Woken for each entry, the calling thread would take turns with the workers on the cores
    // thousands of times; once per percentage is enough to raise the progress in time.
    if (prefix_ * 100 / total_ != before * 100 / total_ || prefix_ > awaited_) {
      caller_.notify_one();
    }
  }

  // Waits on the calling thread until `ready` holds, which entry `awaited` completing or any
  // failure or worker ending may bring about, raising the progress meanwhile.
  template <typename Ready>
  void Await(std::size_t awaited, const Ready& ready) {
    std::unique_lock lock(mutex_);
    awaited_ = awaited;
    for (;;) {
      if (reported_ < prefix_) {
        const std::size_t from = reported_;
        reported_ = prefix_;
        lock.unlock();
        for (std::size_t i = from; progress_ && i < reported_; ++i) {
          progress_(static_cast<int>(i * 100 / total_));
        }
        lock.lock();
      } else if (ready()) {
        awaited_ = kNoEntry;
        return;
      } else {
        caller_.wait(lock);
      }
    }
  }

  // Deepest first: the files, then the folders that were made for them.
  void RemoveEntriesAfter(std::size_t stop) {
    for (std::size_t index = entries_.size(); index > stop + 1;) {
      const PlannedEntry& entry = entries_[--index];
      std::error_code ec;
      if (entry.made_empty) fs::remove(entry.target, ec);
      for (auto folder = entry.made_folders.rbegin(); folder != entry.made_folders.rend();
           ++folder) {
        fs::remove(*folder, ec);
      }
    }
  }

  Planner& planner_;
  const std::uint64_t total_;
  const ZipUnpacker::ProgressHandler& progress_;
  std::size_t reported_ = 0;  // the calling thread's alone

  std::mutex mutex_;
  std::condition_variable work_;    // what workers wait for
  std::condition_variable caller_;  // what the calling thread waits for
  std::size_t awaited_ = kNoEntry;
  // A deque keeps each entry in place while more are published.
  std::deque<PlannedEntry> entries_;
  std::vector<bool> done_;
  std::size_t prefix_ = 0;  // entries_[0, prefix_) are complete
  std::size_t next_ = 0;    // the next entry for a worker
  bool planning_over_ = false;
  std::size_t running_ = 0;
  // The first entry that failed. Changed under the mutex; read without it between blocks.
  std::atomic<std::size_t> stop_ = kNoEntry;
  Failure failure_;
  std::vector<std::jthread> workers_;
};

std::size_t WorkerCount(int requested, std::uint64_t entries, std::uintmax_t archive_bytes) {
  std::uint64_t count = 0;
  if (requested > 0) {
    count = static_cast<std::uint64_t>(requested);
  } else if (entries >= kParallelEntries && archive_bytes >= kParallelBytes) {
    count = std::thread::hardware_concurrency();
    // One core is the calling thread's.
    if (count < 2) count = 0;
  }
  return static_cast<std::size_t>(std::min(count, entries));
}

}  // namespace

UnpackReport ZipUnpacker::Unpack(std::string_view archive_path, std::string_view destination,
                                 const ProgressHandler& progress) const {
  UnpackReport report;
  if (archive_path.empty() || destination.empty()) {
    report.problem = UnpackProblem::kNothingNamed;
    return report;
  }
  if (!PathExists(archive_path)) {
    report.problem = UnpackProblem::kMissingArchive;
    return report;
  }
  if (!CreateFolders(destination)) {
    report.problem = UnpackProblem::kCannotCreateDestination;
    return report;
  }
  if (!HasZipSignature(archive_path)) {
    report.problem = UnpackProblem::kNotZip;
    return report;
  }
  const fs::path native_archive = NativePath(archive_path);
  const Archive zip = OpenArchive(native_archive);
  if (zip == nullptr) {
    report.problem = UnpackProblem::kCannotOpen;
    return report;
  }
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) {
    report.problem = UnpackProblem::kCannotReadDirectory;
    return report;
  }
  std::error_code ec;
  std::vector<Archive> handles;
  for (std::size_t n =
           WorkerCount(workers_, global.number_entry, fs::file_size(native_archive, ec));
       handles.size() < n;) {
    Archive handle = OpenArchive(native_archive);
    if (handle == nullptr) break;
    handles.push_back(std::move(handle));
  }
  Planner planner(zip.get(), destination);
  ParallelUnpack parallel(planner, global.number_entry, progress);
  report = parallel.StartWorkers(std::move(handles))
               ? parallel.Run()
               : UnpackInTurn(planner, global.number_entry, progress);
  if (progress) progress(100);
  return report;
}

}  // namespace hangar
