/*
 * Checks the arguments, the destination and the archive in turn, each failure with a problem of
 * its own, then unpacks by worker threads or on the calling thread. One handle serves the planner,
 * which goes through the directory in order; the workers get further handles on the same archive.
 * Both ways use the same planner and give the same kind of report.
 */
#include "formats/zip_unpacker.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "formats/parallel_unpack.h"
#include "formats/zip_archive.h"
#include "formats/zip_entry_planner.h"
#include "formats/zip_file_writer.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"

namespace hangar {

namespace {

namespace fs = std::filesystem;

// Below either, starting threads and opening the archive again costs more than it saves.
constexpr std::uint64_t kParallelEntries = 8;
constexpr std::uintmax_t kParallelBytes = std::uintmax_t{256} << 10;

// The calling thread alone, entry after entry.
UnpackReport UnpackInTurn(ZipEntryPlanner& planner, std::uint64_t total,
                          const ZipUnpacker::ProgressHandler& progress) {
  UnpackReport report;
  // Shares the planner's handle: Write goes back to the entry just planned, so the handle still
  // stands there when the next Plan moves on by one.
  ZipFileWriter writer(planner.zip());
  for (std::uint64_t i = 0; i < total; ++i) {
    PlannedEntry entry;
    UnpackProblem problem = planner.Plan(i, entry);
    if (problem == UnpackProblem::kNone && !entry.folder) problem = writer.Write(entry, {});
    if (problem != UnpackProblem::kNone) {
      // Empty when the directory record itself could not be read, since Plan sets the name only
      // after that.
      report.entry = std::move(entry.name);
      report.problem = problem;
      return report;
    }
    // Three entries report 0, 33 and 66; 100 is left to Unpack.
    if (progress) progress(static_cast<int>(i * 100 / total));
  }
  return report;
}

// A positive request skips both thresholds but not the cap: 16 workers for 5 entries become 5. An
// empty archive gets none.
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
  // When the size cannot be read, file_size returns the largest value, so the number of entries
  // alone decides.
  std::error_code ec;
  std::vector<Archive> handles;
  for (std::size_t n =
           WorkerCount(workers_, global.number_entry, fs::file_size(native_archive, ec));
       handles.size() < n;) {
    Archive handle = OpenArchive(native_archive);
    // Not a failure: the handles opened so far are used, even if there are none.
    if (handle == nullptr) break;
    handles.push_back(std::move(handle));
  }
  ZipEntryPlanner planner(zip.get(), destination);
  ParallelUnpack parallel(planner, global.number_entry, progress);
  report = parallel.StartWorkers(std::move(handles))
               ? parallel.Run()
               : UnpackInTurn(planner, global.number_entry, progress);
  // Sent after a failed entry too: InstallerController starts its reader at 100, and so shows what
  // it can of a package that stopped half-way. The early returns above send nothing.
  if (progress) progress(100);
  return report;
}

}  // namespace hangar
