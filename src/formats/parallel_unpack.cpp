#include "formats/parallel_unpack.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "formats/zip_file_writer.h"

namespace hangar {

namespace fs = std::filesystem;

template <typename Ready>
void ParallelUnpack::Await(std::size_t awaited, const Ready& ready) {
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

ParallelUnpack::ParallelUnpack(ZipEntryPlanner& planner, std::uint64_t total,
                               const ZipUnpacker::ProgressHandler& progress)
    : planner_(planner), total_(total), progress_(progress) {}

bool ParallelUnpack::StartWorkers(std::vector<Archive> handles) {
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

UnpackReport ParallelUnpack::Run() {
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

void ParallelUnpack::Plan() {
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

bool ParallelUnpack::Publish(PlannedEntry entry, UnpackProblem problem) {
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

const PlannedEntry* ParallelUnpack::Claim(std::size_t& index) {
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

void ParallelUnpack::Complete(std::size_t index, UnpackProblem problem) {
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

void ParallelUnpack::Work(unzFile zip) {
  ZipFileWriter writer(zip);
  std::size_t index = 0;
  while (const PlannedEntry* entry = Claim(index)) {
    Complete(index, writer.Write(*entry, [this, index] { return stop_ < index; }));
  }
  std::lock_guard lock(mutex_);
  --running_;
  caller_.notify_one();
}

void ParallelUnpack::AdvancePrefix() {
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

void ParallelUnpack::RemoveEntriesAfter(std::size_t stop) {
  for (std::size_t index = entries_.size(); index > stop + 1;) {
    const PlannedEntry& entry = entries_[--index];
    std::error_code ec;
    if (entry.made_empty) fs::remove(entry.target, ec);
    for (auto folder = entry.made_folders.rbegin(); folder != entry.made_folders.rend(); ++folder) {
      fs::remove(*folder, ec);
    }
  }
}

}  // namespace hangar
