// Writing a package's file entries, planned by ZipEntryPlanner, through one handle of the archive.
// A handle is not safe to share, so each thread has a writer of its own.
#pragma once

#include <unzip.h>

#include <functional>
#include <memory>

#include "formats/unpack_problem.h"
#include "formats/zip_entry_planner.h"

namespace hangar {

class ZipFileWriter {
 public:
  explicit ZipFileWriter(unzFile zip);

  // Answers why it failed, or kNone. `cut_short`, when given, is asked between blocks. A file
  // that failed half-way is removed, and so is one that was made empty for the entry; a file of
  // the player's that could not be opened stays as it was.
  UnpackProblem Write(const PlannedEntry& entry, const std::function<bool()>& cut_short);

 private:
  UnpackProblem CopyData(const PlannedEntry& entry, const std::function<bool()>& cut_short);

  unzFile zip_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace hangar
