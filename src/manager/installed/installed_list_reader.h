#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "config/settings.h"
#include "plugins/integrity.h"
#include "plugins/plugin_register.h"

namespace hangar {

// The part of BuildInstalledList that runs on its worker thread: the records of the register of
// the stored game directory and version, in file order. Nothing when the build ends early: no
// game directory or no version (each said through `dialogs`), or no register file (silently).
// An install or uninstall that a stopped program left half-done is undone or finished first; when
// it cannot be (a damaged journal, another program keeping the register), the build ends saying
// why. Each record carries the files found missing, changed or unreadable (PluginRecord::damage);
// `records_read`, when given, has the records before their files are checked. The switched-off
// plug-ins follow the records, in the list's order (PluginRecord::switched_off). A register that
// cannot be loaded gives no records.
std::optional<std::vector<PluginRecord>> ReadInstalledList(const Settings& settings,
                                                           Dialogs& dialogs,
                                                           const RecordsRead& records_read = {});

// What a page without records says instead of nothing, ANSI: that the register is there but
// cannot be read ("插件记录文件无法读取：" + path), so that a broken register never looks empty;
// else which other game versions hold plug-ins (OtherVersionsNotice). "" when neither, or when no
// game directory or version is stored. Asks nothing.
std::string EmptyListNotice(const Settings& settings);

}  // namespace hangar
