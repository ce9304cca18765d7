#include "manager/installed_list_reader.h"

#include <string>

#include "common/file_ops.h"
#include "manager/game_target.h"

namespace hangar {

std::optional<std::vector<PluginRecord>> ReadInstalledList(const Settings& settings,
                                                           Dialogs& dialogs) {
  const std::optional<GameTarget> target = ReadGameTarget(settings, dialogs);
  if (!target) return std::nullopt;
  const std::string register_path = RegisterPath(target->directory, target->version);
  if (!PathExists(register_path)) return std::nullopt;
  return ReadRegisterRecords(register_path);
}

}  // namespace hangar
