#include "manager/installed/installed_list_reader.h"

#include <string>
#include <utility>

#include "config/setting_keys.h"
#include "manager/stored_game_layout.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "plugins/game_layout.h"
#include "plugins/integrity.h"
#include "plugins/interrupted_change.h"
#include "plugins/other_version_registers.h"
#include "plugins/plugin_switch.h"

namespace hangar {

namespace {

// The switched-off plug-ins as entries of the list, after the records.
std::vector<PluginRecord> SwitchedOffEntries(const GameLayout& layout) {
  std::vector<PluginRecord> entries;
  for (DisabledPlugin& plugin : DisabledPlugins(layout)) {
    PluginRecord& entry = entries.emplace_back();
    entry.install_time = std::move(plugin.install_time);
    entry.name = std::move(plugin.name);
    entry.image = std::move(plugin.image);
    entry.version = std::move(plugin.version);
    entry.author = std::move(plugin.author);
    entry.switched_off = true;
  }
  return entries;
}

}  // namespace

std::optional<std::vector<PluginRecord>> ReadInstalledList(const Settings& settings,
                                                           Dialogs& dialogs,
                                                           const RecordsRead& records_read) {
  const std::optional<GameLayout> layout = ReadStoredGameLayout(settings, dialogs);
  if (!layout || !PathExists(layout->RegisterPath())) return std::nullopt;
  // Read under the same lock as the records, so that the early list and the checked one hold the
  // same entries.
  std::optional<std::vector<PluginRecord>> switched_off;
  const auto with_switched_off = [&](const std::vector<PluginRecord>& records) {
    switched_off = SwitchedOffEntries(*layout);
    std::vector<PluginRecord> entries = records;
    entries.insert(entries.end(), switched_off->begin(), switched_off->end());
    if (records_read) records_read(entries);
  };
  // Checked under the register's lock, after a change that another program left half-done is
  // settled, so that no install or uninstall is caught half-way.
  InstalledFilesCheck check = CheckInstalledFiles(*layout, {}, with_switched_off);
  if (check.status == InstalledFilesCheck::Status::kNotSettled) {
    dialogs.ShowMessage(Utf8ToAnsi(SettleProblemText(check.settle, *layout)));
    return std::nullopt;
  }
  for (std::size_t i = 0; i < check.records.size(); ++i) {
    check.records[i].damage = DamageLines(check.checks[i]);
  }
  if (!switched_off) switched_off = SwitchedOffEntries(*layout);
  check.records.insert(check.records.end(), switched_off->begin(), switched_off->end());
  return std::move(check.records);
}

std::string EmptyListNotice(const Settings& settings) {
  const std::string directory = settings.ReadSetting(keys::kSectionSettings, keys::kGamePath);
  const std::string version = settings.ReadSetting(keys::kSectionSettings, keys::kGameVersion);
  if (directory.empty() || version.empty()) return "";
  const std::optional<GameLayout> layout = GameLayout::Of(directory, version);
  if (!layout) return "";
  const std::string register_path = layout->RegisterPath();
  if (!LoadRegisterRecords(register_path)) return Ansi("插件记录文件无法读取：") + register_path;
  return OtherVersionsNotice(version, OtherVersionRecordCounts(directory, version));
}

}  // namespace hangar
