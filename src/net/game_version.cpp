#include "net/game_version.h"

#include <string>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "config/setting_keys.h"
#include "net/http_text.h"

namespace hangar {

std::optional<GameVersionChange> FetchGameVersion(Settings& settings, std::string_view maker_site) {
  const std::string answer = FetchText(std::string(maker_site) + "/a/ver.html");
  // A line break after the version is no part of it.
  const std::string version(TrimBlanks(answer, " \t\r\n", BlankAfterLeadByte::kKept));
  // The version names a folder under res_mods and the register file, so only a text that is one
  // plain folder name may become it: a site's error page or a hostile answer must not point those
  // paths anywhere else.
  if (!IsPlainFolderName(version)) return std::nullopt;
  const std::string stored = settings.ReadSetting(keys::kSectionSettings, keys::kGameVersion);
  settings.WriteSetting(keys::kSectionSettings, keys::kGameVersion, version);
  if (stored.empty() || stored == version) return std::nullopt;
  return GameVersionChange{stored, version};
}

}  // namespace hangar
