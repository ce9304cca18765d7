// The folder a package is unpacked into, and what the user is told when it does not unpack.
// The installer and modctl share both, so that a package fares alike in each.
#pragma once

#include <string>
#include <string_view>

#include "formats/zip_unpacker.h"

namespace hangar {

// Creates a fresh folder for one unpacking directly in `temp_root` (which ends in a separator),
// named "modsetup-unpack-", this process's id, "-" and a random number from 100000 to 999999999,
// and returns its path. Unpack folders of runs that ended without deleting theirs (a killed
// installer) are deleted first. A number that names an existing entry is drawn again: that
// folder belongs to another run, which deletes it when done and whose files must not mix with
// this package's. When the folder cannot be created for another reason, its path is returned all
// the same: the unpacking creates it with its parents, or reports why it cannot.
std::string NewUnpackFolder(std::string_view temp_root);

// ANSI: "无法解压插件包：" and the reason, then the entry that stopped it in full-width
// parentheses when there is one.
std::string UnpackFailureText(const UnpackReport& report);

}  // namespace hangar
