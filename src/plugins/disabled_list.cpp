#include "plugins/disabled_list.h"

#include "common/ansi_text.h"
#include "formats/xml_document.h"
#include "platform/file_ops.h"
#include "plugins/game_layout.h"

namespace hangar {

namespace {

std::string EntryPath(int position) {
  return std::string(kDisabledRoot) + "/@" + std::to_string(position);
}

std::vector<std::string> LaterTimes(std::string_view text) {
  std::vector<std::string> times;
  for (std::string& time : SplitText(text, ' ')) {
    if (IsInstallTime(time)) times.push_back(std::move(time));
  }
  return times;
}

DisabledPlugin ReadEntry(const XmlDocument& document, int position) {
  const std::string path = EntryPath(position);
  const auto text = [&](const char* child) {
    return document.GetText(path + "/" + child).value_or("");
  };
  return {.install_time = document.GetAttribute(path, "InstallTime").value_or(""),
          .name = text("Name"),
          .image = text("image"),
          .version = text("Version"),
          .author = text("Author"),
          .package = text("Kept"),
          .later = LaterTimes(text("Later"))};
}

}  // namespace

std::optional<std::vector<DisabledPlugin>> ReadDisabledPlugins(std::string_view path) {
  if (!PathExists(path)) return std::vector<DisabledPlugin>();
  XmlDocument document;
  if (!document.Load(path)) return std::nullopt;
  const std::optional<int> count = document.ChildCount(kDisabledRoot);
  if (!count) return std::nullopt;
  std::vector<DisabledPlugin> plugins;
  for (int i = 1; i <= *count; ++i) {
    DisabledPlugin plugin = ReadEntry(document, i);
    if (IsInstallTime(plugin.install_time) && IsKeptPackageName(plugin.package)) {
      plugins.push_back(std::move(plugin));
    }
  }
  return plugins;
}

std::optional<std::string> DisabledListBytes(const std::vector<DisabledPlugin>& plugins) {
  XmlDocument document;
  document.Create(kDisabledRoot);
  int position = 0;
  for (const DisabledPlugin& plugin : plugins) {
    const std::string path = EntryPath(++position);
    document.AddChild(kDisabledRoot, "Package", "");
    document.SetAttribute(path, "InstallTime", plugin.install_time);
    document.AddChild(path, "Name", plugin.name);
    document.AddChild(path, "image", plugin.image);
    document.AddChild(path, "Version", plugin.version);
    document.AddChild(path, "Author", plugin.author);
    document.AddChild(path, "Kept", plugin.package);
    std::string later;
    for (const std::string& time : plugin.later) later += (later.empty() ? "" : " ") + time;
    document.AddChild(path, "Later", later);
  }
  return document.ToBytes();
}

bool SaveDisabledPlugins(std::string_view path, const std::vector<DisabledPlugin>& plugins,
                         PluginFiles& files) {
  if (plugins.empty()) return !PathExists(path) || files.RemoveFile(path);
  const std::optional<std::string> bytes = DisabledListBytes(plugins);
  return bytes && files.WriteFile(path, *bytes);
}

}  // namespace hangar
