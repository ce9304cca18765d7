// Unpacking a package (a ZIP archive) into a folder, entry by entry in central-directory order.
// Names are read by ReadZipEntryName; a file's folders are created when the archive has no
// entries for them, as many archivers write none.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hangar {

struct UnpackReport {
  int result = 0;      // 1 unpacked, 0 failed, -1 empty argument or missing archive
  std::string entry;   // ANSI name of the entry that stopped it, if any
  std::string reason;  // what failed, in Chinese (UTF-8), for the user
};

class ZipUnpacker {
 public:
  // Percentages: trunc(i * 100 / total) after each written entry i (0-based), then 100 once
  // when the loop has started, whether it completed or stopped.
  using ProgressHandler = std::function<void(int percent)>;

  UnpackReport Unpack(std::string_view archive_path, std::string_view destination,
                      const ProgressHandler& progress = {}) const;
};

}  // namespace hangar
