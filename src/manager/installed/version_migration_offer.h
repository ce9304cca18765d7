// What the manager does when the game moved to a new version: asks once whether the plug-ins of
// the old version should move to the new one, and moves them.
#pragma once

#include "common/dialogs.h"
#include "config/settings.h"
#include "net/game_version.h"
#include "plugins/register_lock.h"

namespace hangar {

// Asks "游戏版本已更新为 X，是否将 N 个插件迁移到新版本？" when a game folder is stored and the
// old version's register holds N > 0 records; on Yes moves them and says how it went. True when
// plug-ins were moved. A No is not asked again: the stored version has changed already.
bool OfferMigration(const Settings& settings, Dialogs& dialogs, const GameVersionChange& change,
                    const LockWait& wait);

}  // namespace hangar
