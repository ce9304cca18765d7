// A game folder with installed plug-ins for the manager's tests: their files under res_mods, their
// pictures and the register under res_zelt, written the way the installer leaves them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/game_layout_of.h"
#include "support/temp_folder.h"

namespace hangar::testing {

// Texts are ANSI.
struct InstalledPlugin {
  std::string install_time;
  std::string name;
  std::string version;
  std::string author;
  std::vector<std::string> files;  // relative to G\res_mods\V, with "\"
  std::string picture;             // the picture's bytes; empty: the picture file is missing
};

class GameFolder {
 public:
  explicit GameFolder(std::string version = kTestGameVersion);

  // G, ANSI.
  const std::string& Path() const { return path_; }
  const std::string& Version() const { return version_; }
  std::string Register() const;
  // G\res_mods\V\relative.
  std::string ModsFile(std::string_view relative) const;

  // Writes every plug-in's files and picture, and a register that lists them in this order.
  void Install(const std::vector<InstalledPlugin>& plugins) const;

 private:
  TempFolder folder_;
  std::string path_;
  std::string version_;
};

// `count` plug-ins "插件1", "插件2", ... with the IDs 100001, 100002, ... and one file each,
// "<name>\mod.txt", carrying `picture`.
std::vector<InstalledPlugin> NumberedPlugins(int count, const std::string& picture = {});

}  // namespace hangar::testing
