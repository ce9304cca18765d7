// The file a download writes: created new at the start, set to its full size once the size is
// known, then written at the offsets of the parts as they arrive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/new_file.h"

namespace hangar {

class TargetFile {
 public:
  // `ansi_path` is the file to create.
  explicit TargetFile(std::string_view ansi_path);

  // Creates the file empty; false when it cannot be created. What an earlier run left at the
  // name, a file or a link, is removed first (a link itself, never what it points to); a folder
  // or anything else there is not the download's, and makes this fail.
  bool Create();
  // Sets the file to `size` bytes, zeros where nothing was written yet.
  bool SetSize(std::int64_t size);
  bool WriteAt(std::int64_t offset, std::string_view bytes);
  // Closes the file; false when the last writes did not reach it.
  bool Close();
  // Closes and deletes the file that Create made: what is left of a download that did not
  // complete.
  void Remove();

 private:
  bool RemoveStale() const;

  std::string ansi_path_;
  std::filesystem::path path_;
  NewFile file_;
  bool created_ = false;
};

}  // namespace hangar
