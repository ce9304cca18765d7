// What the installer's window shows of a package before it is unpacked: its description file and
// its picture, read straight from the archive, so that a large package shows its name at once.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

struct PackagePreview {
  std::string info;     // the bytes of wbpinfo
  std::string picture;  // the bytes of wbpimg.jpg
};

// The entries that unpacking puts at the top of the unpack folder under those names, letter case
// aside. Either is empty when there is none, it cannot be read whole, or it is larger than a
// description or a picture ever is; the caller shows the unpacked files afterwards all the same.
PackagePreview ReadPackagePreview(std::string_view archive_path);

}  // namespace hangar
