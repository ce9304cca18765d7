// A fresh folder under the system's temporary folder, deleted with everything in it when the
// object goes.
#pragma once

#include <filesystem>
#include <string>

namespace hangar::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& native() const { return path_; }
  // The folder as an ANSI path text, as the product builds its paths.
  std::string ansi() const;
  // Writes `bytes` to the relative native path, creating its folders.
  void WriteFile(const std::filesystem::path& relative, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace hangar::testing
