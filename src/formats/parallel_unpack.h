// Unpacking a package on several threads. The calling thread plans the entries in order, creating
// each new file empty, and reports the progress; worker threads write the files, taking them in
// order. A file that existed before is written only once every entry ahead of it is complete, so
// nothing of the player's is touched that unpacking entry by entry would not touch. When an entry
// fails, the entries after it are no longer started, and the files and folders made for them are
// removed again.
#pragma once

#include <unzip.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formats/unpack_problem.h"
#include "formats/zip_archive.h"
#include "formats/zip_entry_planner.h"
#include "formats/zip_unpacker.h"

namespace hangar {

class ParallelUnpack {
 public:
  ParallelUnpack(ZipEntryPlanner& planner, std::uint64_t total,
                 const ZipUnpacker::ProgressHandler& progress);

  // Answers whether any worker started; with none, nothing has been done.
  bool StartWorkers(std::vector<Archive> handles);

  UnpackReport Run();

 private:
  static constexpr std::size_t kNoEntry = std::numeric_limits<std::size_t>::max();

  struct Failure {
    std::string name;
    UnpackProblem problem = UnpackProblem::kNone;
  };

  void Plan();

  // Answers whether the entry was planned without failure.
  bool Publish(PlannedEntry entry, UnpackProblem problem);

  // The next file for a worker to write, or none when nothing is left to write.
  const PlannedEntry* Claim(std::size_t& index);

  void Complete(std::size_t index, UnpackProblem problem);

  void Work(unzFile zip);

  void AdvancePrefix();

  // Waits on the calling thread until `ready` holds, which entry `awaited` completing or any
  // failure or worker ending may bring about, raising the progress meanwhile.
  template <typename Ready>
  void Await(std::size_t awaited, const Ready& ready);

  // Deepest first: the files, then the folders that were made for them.
  void RemoveEntriesAfter(std::size_t stop);

  ZipEntryPlanner& planner_;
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

}  // namespace hangar
