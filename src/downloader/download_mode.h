#pragma once

namespace hangar {

// Where the download address came from, which decides the package's suffix and whether it is
// unpacked on completion.
enum class DownloadMode {
  Catalogue,     // the maker's catalogue: a ".zip" archive, unpacked
  CompanionBox,  // the companion box: a ".wbp" package, kept as it is
};

}  // namespace hangar
