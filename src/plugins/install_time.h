// The InstallTime that names a record and, beside the register, its backups and hashes.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

class XmlDocument;

// A random integer from 100000 to 1215752191 as decimal text.
std::string DrawInstallTime();

// True when a record of the loaded register, or a backup folder or hashes file of the version,
// already carries the time: backups and hashes are kept under it, so it must name one record.
bool InstallTimeTaken(const XmlDocument& document, std::string_view game_directory,
                      std::string_view game_version, std::string_view time);

}  // namespace hangar
