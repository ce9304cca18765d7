/*
 * Draws random InstallTimes and tests each against the register's records and the version's backup
 * folder and hashes file, until one is free or the tries run out. The caller loads the register
 * first and can add a test of its own.
 */
#include "plugins/install_time.h"

#include <cstdint>

#include "common/random_number.h"
#include "platform/file_ops.h"
#include "plugins/game_layout.h"
#include "plugins/plugin_register.h"

namespace hangar {

namespace {

constexpr std::int64_t kLowestInstallTime = 100000;
constexpr std::int64_t kHighestInstallTime = 1215752191;

}  // namespace

std::string DrawInstallTime() {
  return std::to_string(RandomInRange(kLowestInstallTime, kHighestInstallTime));
}

bool InstallTimeTaken(const XmlDocument& document, const GameLayout& layout,
                      std::string_view time) {
  // A time whose folders would lead elsewhere is as good as taken.
  const std::optional<std::string> backup = layout.BackupFolder(time);
  // Both paths are tested for being empty before they are dereferenced below, so the order of the
  // `||` terms matters.
  const std::optional<std::string> hashes = layout.HashesPath(time);
  return FindRecordPosition(document, time).has_value() || !backup || PathExists(*backup) ||
         !hashes || PathExists(*hashes);
}

std::optional<std::string> DrawUnusedInstallTime(
    const XmlDocument& document, const GameLayout& layout, std::string_view wish,
    const std::function<bool(const std::string&)>& also_taken) {
  constexpr int kDraws = 1000;
  std::string time = wish.empty() ? DrawInstallTime() : std::string(wish);
  // The wish uses up the first try: when it is taken, 999 random draws are left.
  for (int draw = 0; draw < kDraws; ++draw, time = DrawInstallTime()) {
    // Calling an empty std::function throws, hence the test of `also_taken` before the call.
    if (!InstallTimeTaken(document, layout, time) && !(also_taken && also_taken(time))) {
      return time;
    }
  }
  return std::nullopt;
}

}  // namespace hangar
