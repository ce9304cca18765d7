// Writing a ZIP archive of whole files, such as a set of packages to carry to another computer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

struct PackedFile {
  std::string entry_name;  // ANSI, written as it stands
  std::string path;        // ANSI path of the file whose bytes the entry holds, when not `bytes`
  std::optional<std::string> bytes{};
};

// Writes the archive through a temporary file beside `archive_path` and a rename, so that a file
// already there stays whole until the new one is complete. Each file is stored as it is: the
// packages it carries are compressed already. False, and no archive written, when a file cannot
// be read or the archive cannot be written.
bool PackFiles(std::string_view archive_path, const std::vector<PackedFile>& files);

}  // namespace hangar
