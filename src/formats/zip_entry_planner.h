// Reading a package's entries from the central directory, in its order: each name checked, the
// folders of each entry made (a folder entry's own, a file's parents), as unpacking entry by
// entry does.
#pragma once

#include <unzip.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "formats/unpack_problem.h"

namespace hangar {

// An entry as read from the central directory, its name checked and its folders made.
struct PlannedEntry {
  std::string name;  // ANSI, with "\" separators
  std::filesystem::path target;
  bool folder = false;  // complete once planned
  // Nothing went by the file's name, so it was created empty for this entry: no earlier entry
  // and no file of the player's shares it, and it may be written ahead of earlier entries.
  bool made_empty = false;
  unz64_file_pos position{};
  std::filesystem::file_time_type time{};
  std::uint64_t size = 0;
  std::vector<std::filesystem::path> made_folders;  // shallowest first
};

class ZipEntryPlanner {
 public:
  ZipEntryPlanner(unzFile zip, std::string_view destination);

  unzFile zip() const { return zip_; }

  // Moves to entry `index`, the one after the last planned, and plans it. Answers why it failed,
  // or kNone; `entry.name` is set once the name is read.
  UnpackProblem Plan(std::uint64_t index, PlannedEntry& entry);

 private:
  bool MakeFolders(std::filesystem::path folder, std::vector<std::filesystem::path>& made);

  unzFile zip_;
  std::string destination_;
  std::unique_ptr<char[]> fields_;
  std::unordered_set<std::filesystem::path::string_type> known_folders_;
};

}  // namespace hangar
