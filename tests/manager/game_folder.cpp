/*
 * Sets up a real game folder on disk for tests: the constructor makes the mods and register
 * folders inside a temporary folder, and Install fills them with plug-in files, pictures and an
 * XML register. The paths come from LayoutOf with one stored path and version, so a test that asks
 * LayoutOf for the same pair finds what was written here. The register is built in memory and
 * saved last, after the files it lists.
 */
#include "game_folder.h"

#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "plugins/plugin_register.h"
#include "support/game_layout_of.h"

namespace hangar::testing {

// folder_ is declared before path_, so the temporary folder exists by the time its path is read.
GameFolder::GameFolder(std::string version)
    : path_(folder_.ansi() + "\\World_of_Tanks"), version_(std::move(version)) {
  CreateFolders(LayoutOf(path_, version_).ModsFolder());
  CreateFolders(LayoutOf(path_, version_).ZeltFolder());
}

std::string GameFolder::Register() const { return LayoutOf(path_, version_).RegisterPath(); }

std::string GameFolder::ModsFile(std::string_view relative) const {
  return LayoutOf(path_, version_).ModsFolder() + "\\" + std::string(relative);
}

void GameFolder::Install(const std::vector<InstalledPlugin>& plugins) const {
  XmlDocument document;
  document.Create("zeltList");
  for (std::size_t i = 0; i < plugins.size(); ++i) {
    const InstalledPlugin& plugin = plugins[i];
    // Positions count from 1: plugins[0] is "zeltList/@1", which exists once AddChild has run.
    const std::string record = "zeltList/@" + std::to_string(i + 1);
    const std::string picture =
        LayoutOf(path_, version_).ZeltFolder() + "\\" + plugin.name + ".jpg";
    document.AddChild("zeltList", "Package", "");
    document.SetAttribute(record, "InstallTime", plugin.install_time);
    document.AddChild(record, "Name", plugin.name);
    // The picture's path is recorded even when plugin.picture is empty, so the register then names
    // a file that was not written.
    document.AddChild(record, "image", picture);
    document.AddChild(record, "Version", plugin.version);
    document.AddChild(record, "Author", plugin.author);
    document.AddChild(record, "FileList", "");
    for (std::size_t j = 0; j < plugin.files.size(); ++j) {
      document.AddChild(record + "/FileList", "File", "");
      document.SetAttribute(record + "/FileList/@" + std::to_string(j + 1), "Name",
                            plugin.files[j]);
      const std::string file = ModsFile(plugin.files[j]);
      CreateFolders(ParentFolder(file));
      WriteFileReplacing(file, plugin.name);
    }
    if (!plugin.picture.empty()) WriteFileReplacing(picture, plugin.picture);
  }
  document.Save(Register());
}

std::vector<InstalledPlugin> NumberedPlugins(int count, const std::string& picture) {
  std::vector<InstalledPlugin> plugins;
  for (int i = 1; i <= count; ++i) {
    const std::string name = Ansi("插件") + std::to_string(i);
    // i = 1 gives "100001" and version "1.1".
    plugins.push_back({.install_time = std::to_string(100000 + i),
                       .name = name,
                       .version = "1." + std::to_string(i),
                       .author = Ansi("作者") + std::to_string(i),
                       .files = {name + "\\mod.txt"},
                       .picture = picture});
  }
  return plugins;
}

}  // namespace hangar::testing
