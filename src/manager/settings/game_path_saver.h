#pragma once

#include <string_view>

#include "common/dialogs.h"
#include "config/settings.h"

namespace hangar {

// "保存配置": stores the game path box's text exactly as typed and says whether it was stored.
void SaveGamePath(Settings& settings, Dialogs& dialogs, std::string_view typed);

}  // namespace hangar
