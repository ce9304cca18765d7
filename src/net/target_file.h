// The file a download writes: created empty at the start, set to its full size once the size
// is known, then written at the offsets of the parts as they arrive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace hangar {

class TargetFile {
 public:
  // `ansi_path` is the file to create; an existing file of that name is replaced.
  explicit TargetFile(std::string_view ansi_path);

  // Creates the file empty; false when it cannot be created.
  bool Create();
  // Sets the file to `size` bytes, zeros where nothing was written yet.
  bool SetSize(std::int64_t size);
  bool WriteAt(std::int64_t offset, std::string_view bytes);
  // Closes the file; false when the last writes did not reach it.
  bool Close();
  // Closes and deletes the file: what is left of a download that did not complete.
  void Remove();

 private:
  bool OpenForWriting();

  std::filesystem::path path_;
  std::fstream stream_;
};

}  // namespace hangar
