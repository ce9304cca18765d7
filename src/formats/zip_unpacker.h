// Unpacking a package (a ZIP archive) into a folder. Names are read by ReadZipEntryName; a file's
// folders are created when the archive has no entries for them, as many archivers write none.
// A large archive is unpacked by a thread per core, each reading through a handle of its own;
// whatever the threads did, the report, the progress and the files on disk are those of
// unpacking entry by entry in central-directory order and stopping at the first entry that fails.
// A file entry of 2 GiB or more fails by the size its header declares, before any of it is written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "formats/unpack_problem.h"

namespace hangar {

struct UnpackReport {
  UnpackProblem problem = UnpackProblem::kNone;
  std::string entry;  // ANSI name of the entry that stopped it, if any

  bool Unpacked() const { return problem == UnpackProblem::kNone; }
};

class ZipUnpacker {
 public:
  // Percentages, always on the calling thread: trunc(i * 100 / total) after each written entry
  // i (0-based) in order, then 100 once when the loop has started, whether it completed or
  // stopped.
  using ProgressHandler = std::function<void(int percent)>;

  // `workers` threads write the files. 0 takes one per core, and none for a small archive or a
  // single core: the calling thread then writes each file itself.
  explicit ZipUnpacker(int workers = 0) : workers_(workers) {}

  UnpackReport Unpack(std::string_view archive_path, std::string_view destination,
                      const ProgressHandler& progress = {}) const;

 private:
  int workers_;
};

}  // namespace hangar
