// A package unpacked into a fresh folder of its own (NewUnpackFolder), which goes with the object.
#pragma once

#include <string>
#include <string_view>

#include "formats/zip_unpacker.h"

namespace hangar {

class UnpackedPackage {
 public:
  // `temp_root` ends in a separator.
  UnpackedPackage(std::string_view package, std::string_view temp_root);
  ~UnpackedPackage();
  UnpackedPackage(const UnpackedPackage&) = delete;
  UnpackedPackage& operator=(const UnpackedPackage&) = delete;

  const std::string& folder() const { return folder_; }
  const UnpackReport& report() const { return report_; }

 private:
  std::string folder_;
  UnpackReport report_;
};

}  // namespace hangar
