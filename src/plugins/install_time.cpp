#include "plugins/install_time.h"

#include <cstdint>

#include "common/file_ops.h"
#include "common/random_number.h"
#include "plugins/change_journal.h"
#include "plugins/file_hashes.h"
#include "plugins/plugin_register.h"

namespace hangar {

namespace {

constexpr std::int64_t kLowestInstallTime = 100000;
constexpr std::int64_t kHighestInstallTime = 1215752191;

}  // namespace

std::string DrawInstallTime() {
  return std::to_string(RandomInRange(kLowestInstallTime, kHighestInstallTime));
}

bool InstallTimeTaken(const XmlDocument& document, std::string_view game_directory,
                      std::string_view game_version, std::string_view time) {
  return FindRecordPosition(document, time).has_value() ||
         PathExists(BackupFolder(game_directory, game_version, time)) ||
         PathExists(HashesPath(game_directory, game_version, time));
}

}  // namespace hangar
