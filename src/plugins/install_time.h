// The InstallTime that names a record and, beside the register, its backups and hashes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hangar {

class GameLayout;
class XmlDocument;

// A random integer from 100000 to 1215752191 as decimal text.
std::string DrawInstallTime();

// True when a record of the loaded register, or a backup folder or hashes file of the version,
// already carries the time: backups and hashes are kept under it, so it must name one record.
bool InstallTimeTaken(const XmlDocument& document, const GameLayout& layout, std::string_view time);

// A drawn time that InstallTimeTaken does not find, nor `also_taken`, tried first with `wish`
// when one is given. Nothing after a thousand draws, which only a backups folder that leads out of
// the game brings about, since it takes every time.
std::optional<std::string> DrawUnusedInstallTime(
    const XmlDocument& document, const GameLayout& layout, std::string_view wish = {},
    const std::function<bool(const std::string&)>& also_taken = {});

}  // namespace hangar
