// The settings file 配置.ini: a GBK INI file shared by both programs. No cache: each read
// reads the whole file, each write rewrites it through a temporary file and a rename.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

class Settings {
 public:
  // `file_path` is ANSI; the programs use SettingsFilePath().
  explicit Settings(std::string file_path);

  // The stored value (at most 10,239 bytes), or `default_value` when the file, the section
  // or the key is missing. Section, key and value are ANSI.
  std::string ReadSetting(std::string_view section, std::string_view key,
                          std::string_view default_value = {}) const;
  // Creates the file, section and key as needed; false when the file could not be written, or
  // when the section, key or value holds a line break, which is then not written.
  bool WriteSetting(std::string_view section, std::string_view key, std::string_view value);

  const std::string& FilePath() const { return file_path_; }

 private:
  std::string file_path_;
};

// The running program's settings file: RunDirectory() + "\配置.ini", or the user's own when
// the programs' folder cannot be written (ProgramFilePlaces).
std::string SettingsFilePath();

// Stored booleans: true only for the exact text "真".
bool IsTrueSetting(std::string_view value);
// The optimiser start type: 0, 1 or 2 for exactly "0", "1", "2"; 0 for anything else.
int StartTypeFromSetting(std::string_view value);

}  // namespace hangar
