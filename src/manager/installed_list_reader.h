#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "common/settings.h"
#include "formats/plugin_register.h"

namespace hangar {

// The part of BuildInstalledList that runs on its worker thread: the records of the register of
// the stored game directory and version, in file order. Nothing when the build ends early: no
// game directory or no version (each said through `dialogs`), or no register file (silently).
// A register that cannot be loaded gives no records.
std::optional<std::vector<PluginRecord>> ReadInstalledList(const Settings& settings,
                                                           Dialogs& dialogs);

// The notice for a page without records when registers of other game versions hold some (see
// OtherVersionsNotice); "" when none does, or no game directory or version is stored. Asks nothing.
std::string OtherVersionsNoticeOf(const Settings& settings);

}  // namespace hangar
