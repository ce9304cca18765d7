// A game folder and one of its versions, with every path under them that the plug-in engines
// touch. Names read back from files (the register, the journal, the hashes, the backups folder)
// become paths only here, and a name that could lead anywhere else is refused: a file, a backup
// or a picture is only ever looked for inside res_mods\<version> or res_zelt\<version>.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hangar {

class GameLayout {
 public:
  // Nothing when the version is not one plain folder name: "..\x" would send every path of the
  // version outside the game.
  static std::optional<GameLayout> Of(std::string_view game_directory,
                                      std::string_view game_version);

  const std::string& directory() const { return directory_; }
  const std::string& version() const { return version_; }

  friend bool operator==(const GameLayout& a, const GameLayout& b) {
    return a.directory_ == b.directory_ && a.version_ == b.version_;
  }

  // G\res_zelt: every version's register, and the folder the register lock is taken on.
  std::string RegisterFolder() const;
  // G\res_zelt\V.xml.
  std::string RegisterPath() const;
  // G\res_zelt\V: the kept pictures, the backups, the hashes and the journal.
  std::string ZeltFolder() const;
  // G\res_mods\V: the folder the plug-in files go into.
  std::string ModsFolder() const;
  // G\res_zelt\V\journal.
  std::string JournalPath() const;
  // G\res_zelt\V\backup: one folder per record that overwrote files.
  std::string BackupsFolder() const;

  // G\res_zelt\V\packages: the package of every record and of every switched-off plug-in.
  std::string PackagesFolder() const;
  // G\res_zelt\V\disabled.xml: the switched-off plug-ins.
  std::string DisabledListPath() const;
  // G\res_zelt\V\sets.xml: the plug-in sets.
  std::string SetsPath() const;

  // A stored name relative to res_mods\V, as a path whose folder lies inside it once every link
  // is followed. Nothing for an unsafe name (IsSafeStoredName) or one whose folder leads out.
  std::optional<std::string> ModsFile(std::string_view name) const;
  // The same for a folder named relative to res_mods\V, the folder itself resolved.
  std::optional<std::string> ModsSubfolder(std::string_view name) const;
  // G\res_zelt\V\backup\<install time>, when the time is one (IsInstallTime) and the folder does
  // not lead out of res_zelt\V.
  std::optional<std::string> BackupFolder(std::string_view install_time) const;
  // A file of that backup folder, named relative to res_mods\V, whose folder stays inside it.
  std::optional<std::string> BackupFile(std::string_view install_time, std::string_view name) const;
  // ModsFile and BackupFile for a name under which something exists (PathExists). A look at the
  // name as it stands comes first: most names have nothing there, and are spared the walk.
  std::optional<std::string> ExistingModsFile(std::string_view name) const;
  std::optional<std::string> ExistingBackupFile(std::string_view install_time,
                                                std::string_view name) const;
  // G\res_zelt\V\<install time>.hashes.
  std::optional<std::string> HashesPath(std::string_view install_time) const;
  // A kept package's file in the packages folder, when the name is one plain file name
  // (KeptPackageName) and the folder does not lead out of res_zelt\V.
  std::optional<std::string> KeptPackage(std::string_view file_name) const;
  // A record's stored picture path, when it names a file inside res_zelt\V: only the installer's
  // own copy is ever deleted or moved.
  std::optional<std::string> KeptPicture(std::string_view image) const;
  // res_zelt\V + "\" + a picture's file name, when the name is a safe one.
  std::optional<std::string> PicturePath(std::string_view file_name) const;

 private:
  GameLayout(std::string_view game_directory, std::string_view game_version);

  // True when `path`, every link followed, lies inside `root`, every link followed too.
  bool ResolvesInside(const std::string& root, const std::string& path) const;
  // Where `root` leads, found once for the life of this layout (and its copies): an operation
  // checks thousands of names against the same few folders. A root that leads elsewhere later
  // only makes the names under it refused, never lets one out, as each name is resolved afresh.
  std::optional<std::filesystem::path> ResolvedRoot(const std::string& root) const;

  struct ResolvedRoots;
  std::string directory_;
  std::string version_;
  std::shared_ptr<ResolvedRoots> roots_;
};

// True for a name that may stand relative to a folder of the game: not empty; no root, drive,
// "..", stream (":") or control character; no part that Windows takes for a device (CON, NUL,
// COM1, ...).
bool IsSafeStoredName(std::string_view name);

// True for an InstallTime as the installer draws it: 1 to 10 decimal digits, no leading zero.
bool IsInstallTime(std::string_view text);

// The name a package is kept under: the InstallTime, "." and the package file's suffix in lower
// case, when that is 1 to 8 letters and digits; "zelt" for any other suffix.
std::string KeptPackageName(std::string_view install_time, std::string_view package_path);

// True for a name KeptPackageName makes.
bool IsKeptPackageName(std::string_view file_name);

}  // namespace hangar
