/*
 * Reads the installed plug-ins for the stored game and words the notice for an empty list.
 * ReadInstalledList settles a half-done change, loads the register and attaches the damage found
 * to each record. EmptyListNotice reads the settings itself and reports an unreadable register
 * before it looks at other versions.
 */
#include "manager/installed_list_reader.h"

#include <string>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/setting_keys.h"
#include "manager/game_target.h"
#include "plugins/integrity.h"
#include "plugins/interrupted_change.h"
#include "plugins/other_version_registers.h"

namespace hangar {

std::optional<std::vector<PluginRecord>> ReadInstalledList(const Settings& settings,
                                                           Dialogs& dialogs) {
  const std::optional<GameTarget> target = ReadGameTarget(settings, dialogs);
  if (!target) return std::nullopt;
  // A change that another program left half-done is settled before the list is read.
  SettleInterruptedChange(target->directory, target->version);
  const std::string register_path = RegisterPath(target->directory, target->version);
  // Checked after settling, which may itself touch the files. A missing register gives nullopt,
  // while one without records gives an empty vector.
  if (!PathExists(register_path)) return std::nullopt;
  std::vector<PluginRecord> records = ReadRegisterRecords(register_path);
  const std::vector<RecordIntegrity> checks =
      CheckRecords(target->directory, target->version, records);
  // Results are matched by position: checks[0] belongs to records[0], so CheckRecords must return
  // one entry per record in the same order.
  for (std::size_t i = 0; i < records.size(); ++i)
    records[i].damage = DamageLines(checks[i].damaged);
  return records;
}

std::string EmptyListNotice(const Settings& settings) {
  const std::string directory = settings.ReadSetting(keys::kSectionSettings, keys::kGamePath);
  const std::string version = settings.ReadSetting(keys::kSectionSettings, keys::kGameVersion);
  // Both values are needed to form a register path; without them there is nothing to report.
  if (directory.empty() || version.empty()) return "";
  const std::string register_path = RegisterPath(directory, version);
  // Separates a register that failed to load from one that is merely empty; only the latter goes
  // on to the counts of other versions.
  if (!LoadRegisterRecords(register_path)) return Ansi("插件记录文件无法读取：") + register_path;
  return OtherVersionsNotice(version, OtherVersionRecordCounts(directory, version));
}

}  // namespace hangar
