/*
 * Turns a version's sets file into PluginSet values and back. Children are addressed by position
 * from 1, such as "pluginSets/@2/@1" for the first plug-in of the second set, so both directions
 * count along as they go. Reading drops unusable sets and entries, and saving writes the whole
 * file anew: of three sets with the second unnamed, two are read, and a save puts them at @1 and
 * @2.
 */
#include "plugins/set_list.h"

#include "formats/xml_document.h"
#include "platform/file_ops.h"
#include "plugins/game_layout.h"

namespace hangar {

namespace {

std::string SetPath(int position) {
  return std::string(kSetsRoot) + "/@" + std::to_string(position);
}

PluginSet ReadSet(const XmlDocument& document, int position) {
  const std::string path = SetPath(position);
  PluginSet set{.name = document.GetAttribute(path, "Name").value_or(""), .plugins = {}};
  const int count = document.ChildCount(path).value_or(0);
  for (int i = 1; i <= count; ++i) {
    const std::string entry = path + "/@" + std::to_string(i);
    SetEntry plugin{.install_time = document.GetAttribute(entry, "InstallTime").value_or(""),
                    .name = document.GetText(entry).value_or("")};
    if (IsInstallTime(plugin.install_time)) set.plugins.push_back(std::move(plugin));
  }
  return set;
}

}  // namespace

std::optional<std::vector<PluginSet>> ReadPluginSets(std::string_view path) {
  if (!PathExists(path)) return std::vector<PluginSet>();
  XmlDocument document;
  // A file that is there but unreadable must not pass for an empty list, or the next save would
  // wipe the sets in it.
  if (!document.Load(path)) return std::nullopt;
  const std::optional<int> count = document.ChildCount(kSetsRoot);
  if (!count) return std::nullopt;
  std::vector<PluginSet> sets;
  for (int i = 1; i <= *count; ++i) {
    PluginSet set = ReadSet(document, i);
    if (!set.name.empty()) sets.push_back(std::move(set));
  }
  return sets;
}

bool SavePluginSets(std::string_view path, const std::vector<PluginSet>& sets, PluginFiles& files) {
  // Having no file already counts as success.
  if (sets.empty()) return !PathExists(path) || files.RemoveFile(path);
  XmlDocument document;
  document.Create(kSetsRoot);
  int position = 0;
  for (const PluginSet& set : sets) {
    const std::string set_path = SetPath(++position);
    document.AddChild(kSetsRoot, "Set", "");
    document.SetAttribute(set_path, "Name", set.name);
    int entry = 0;
    for (const SetEntry& plugin : set.plugins) {
      document.AddChild(set_path, "Plugin", plugin.name);
      document.SetAttribute(set_path + "/@" + std::to_string(++entry), "InstallTime",
                            plugin.install_time);
    }
  }
  const std::optional<std::string> bytes = document.ToBytes();
  // Without bytes nothing is written and the old file stays.
  return bytes && files.WriteFile(path, *bytes);
}

}  // namespace hangar
