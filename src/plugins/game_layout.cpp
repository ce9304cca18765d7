/*
 * Builds the paths of one game version and decides which stored names may become paths. A name
 * passes two gates: its text is checked first (IsSafeStoredName, IsInstallTime,
 * IsKeptPackageName), then the folder it would land in is resolved through its links and compared
 * with the folder it must stay in. Resolving only decides yes or no; the path handed back is the
 * joined, unresolved one. Resolved roots are kept in a cache that a layout shares with its copies
 * under a mutex, while the checked paths are resolved on each call.
 */
#include "plugins/game_layout.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <mutex>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/resolved_path.h"

namespace hangar {

namespace {

namespace fs = std::filesystem;

// Windows opens these devices under any folder and with any suffix.
bool IsDeviceName(std::string_view part) {
  static constexpr std::array<std::string_view, 7> kDevices{"CON",    "PRN",     "AUX",   "NUL",
                                                            "CONIN$", "CONOUT$", "CLOCK$"};
  // Only the text before the first dot counts, less its trailing spaces: "nul .tar.gz" is cut to
  // "nul " and then to "nul", which matches NUL.
  std::string_view base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (const std::string_view device : kDevices) {
    if (EqualsIgnoringCase(base, device)) return true;
  }
  // Matches COM1 to COM9 and LPT1 to LPT9, so "com7.txt" is a device, while "COM10" has five
  // characters and is not.
  return base.size() == 4 && base[3] >= '1' && base[3] <= '9' &&
         (EqualsIgnoringCase(base.substr(0, 3), "COM") ||
          EqualsIgnoringCase(base.substr(0, 3), "LPT"));
}

}  // namespace

// Shared by a layout's copies, which may be used on several threads.
struct GameLayout::ResolvedRoots {
  std::mutex mutex;
  std::map<std::string, fs::path> paths;
};

std::optional<fs::path> GameLayout::ResolvedRoot(const std::string& root) const {
  {
    // The lock is released before the root is resolved, so that a slow walk of the disk does not
    // hold up other threads.
    const std::scoped_lock lock(roots_->mutex);
    if (const auto found = roots_->paths.find(root); found != roots_->paths.end()) {
      return found->second;
    }
  }
  // One that cannot be resolved now is tried again next time.
  std::optional<fs::path> resolved = ResolvedPath(NativePath(root));
  if (!resolved || resolved->empty()) return std::nullopt;
  const std::scoped_lock lock(roots_->mutex);
  // Two threads may have resolved the same root at once: try_emplace keeps the first result, and
  // both return that one.
  return roots_->paths.try_emplace(root, std::move(*resolved)).first->second;
}

// A path that cannot be resolved is taken to lead out.
bool GameLayout::ResolvesInside(const std::string& root, const std::string& path) const {
  const std::optional<fs::path> resolved_root = ResolvedRoot(root);
  const std::optional<fs::path> resolved = ResolvedPath(NativePath(path));
  if (!resolved_root || !resolved) return false;
  // Compared element by element, not as text: the root "res_mods\1" does not take in
  // "res_mods\10". The path is inside when the root runs out first, or when both are equal.
  const auto [root_end, path_end] = std::mismatch(resolved_root->begin(), resolved_root->end(),
                                                  resolved->begin(), resolved->end());
  // weakly_canonical leaves an empty last element after a trailing separator.
  return root_end == resolved_root->end() ||
         (std::next(root_end) == resolved_root->end() && root_end->empty());
}

bool IsSafeStoredName(std::string_view name) {
  if (name.empty() || IsUnsafeRelativePath(name)) return false;
  for (const char c : name) {
    // Without the cast, bytes above 0x7F would be negative where char is signed, and names in
    // Chinese would be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  // FindText answers 0 when there is no match.
  if (FindText(name, ":") != 0) return false;
  // Every part is tested, folders included: "a/nul.txt/b" becomes "a\nul.txt\b" and is refused for
  // its middle part.
  for (const std::string& part : SplitText(ReplaceAll(name, "/", "\\"), '\\')) {
    if (IsDeviceName(part)) return false;
  }
  return true;
}

bool IsInstallTime(std::string_view text) {
  // Only the form is checked: "0" and "012" fail, but "9999999999" passes, so the number need not
  // fit in 32 bits.
  return !text.empty() && text.size() <= 10 && text[0] != '0' &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

bool IsPackageSuffix(std::string_view suffix) {
  return !suffix.empty() && suffix.size() <= 8 &&
         std::all_of(suffix.begin(), suffix.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
         });
}

}  // namespace

std::string KeptPackageName(std::string_view install_time, std::string_view package_path) {
  // With no separator, find_last_of gives npos, and adding 1 wraps it to 0, the start of the text.
  const std::size_t name_start = package_path.find_last_of("\\/") + 1;
  const std::size_t dot = package_path.rfind('.');
  // A dot in a folder's name does not count: "D:\my.mods\pack" has no suffix and is kept as
  // "zelt".
  std::string suffix = dot != std::string_view::npos && dot >= name_start
                           ? std::string(package_path.substr(dot + 1))
                           : std::string();
  // For the time 123, "Pack.ZIP" gives "123.zip", "pack.tar.gz" gives "123.gz" and "pack." gives
  // "123.zelt".
  if (!IsPackageSuffix(suffix)) suffix = "zelt";
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return std::string(install_time) + "." + suffix;
}

// Splits at the first dot, as an InstallTime holds none. A second dot falls into the suffix and
// fails there, so "123.tar.gz" is refused, and so is "123.ZIP" for its capitals.
bool IsKeptPackageName(std::string_view file_name) {
  const std::size_t dot = file_name.find('.');
  if (dot == std::string_view::npos || !IsInstallTime(file_name.substr(0, dot))) return false;
  const std::string_view suffix = file_name.substr(dot + 1);
  return IsPackageSuffix(suffix) &&
         std::none_of(suffix.begin(), suffix.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

GameLayout::GameLayout(std::string_view game_directory, std::string_view game_version)
    : directory_(game_directory),
      version_(game_version),
      roots_(std::make_shared<ResolvedRoots>()) {}

std::optional<GameLayout> GameLayout::Of(std::string_view game_directory,
                                         std::string_view game_version) {
  if (!IsPlainFolderName(game_version)) return std::nullopt;
  return GameLayout(game_directory, game_version);
}

std::string GameLayout::RegisterFolder() const { return directory_ + "\\res_zelt"; }

std::string GameLayout::RegisterPath() const { return ZeltFolder() + ".xml"; }

std::string GameLayout::ZeltFolder() const { return RegisterFolder() + "\\" + version_; }

std::string GameLayout::ModsFolder() const { return directory_ + "\\res_mods\\" + version_; }

std::string GameLayout::JournalPath() const { return ZeltFolder() + "\\journal"; }

std::string GameLayout::BackupsFolder() const { return ZeltFolder() + "\\backup"; }

std::string GameLayout::PackagesFolder() const { return ZeltFolder() + "\\packages"; }

std::string GameLayout::DisabledListPath() const { return ZeltFolder() + "\\disabled.xml"; }

std::string GameLayout::SetsPath() const { return ZeltFolder() + "\\sets.xml"; }

std::optional<std::string> GameLayout::ModsFile(std::string_view name) const {
  if (!IsSafeStoredName(name)) return std::nullopt;
  std::string path = JoinPath(ModsFolder(), name);
  // The parent is resolved rather than the file, since the file may not have been copied yet.
  if (!ResolvesInside(ModsFolder(), ParentFolder(path))) return std::nullopt;
  return path;
}

std::optional<std::string> GameLayout::ModsSubfolder(std::string_view name) const {
  if (!IsSafeStoredName(name)) return std::nullopt;
  std::string path = JoinPath(ModsFolder(), name);
  // The folder itself is resolved, because a link in its place would carry everything put into it
  // elsewhere.
  if (!ResolvesInside(ModsFolder(), path)) return std::nullopt;
  return path;
}

std::optional<std::string> GameLayout::BackupFolder(std::string_view install_time) const {
  if (!IsInstallTime(install_time)) return std::nullopt;
  std::string path = BackupsFolder() + "\\" + std::string(install_time);
  // Measured against res_zelt\V, not the backup folder: if "backup" were a link leading out, root
  // and path would both follow it and still seem to match.
  if (!ResolvesInside(ZeltFolder(), path)) return std::nullopt;
  return path;
}

std::optional<std::string> GameLayout::BackupFile(std::string_view install_time,
                                                  std::string_view name) const {
  const std::optional<std::string> folder = BackupFolder(install_time);
  if (!folder || !IsSafeStoredName(name)) return std::nullopt;
  std::string path = JoinPath(*folder, name);
  // BackupFolder has tied the folder to res_zelt\V; this ties the file to the folder. For 123 and
  // "gui\a.xml", the parent "backup\123\gui" must resolve inside "backup\123".
  if (!ResolvesInside(*folder, ParentFolder(path))) return std::nullopt;
  return path;
}

std::optional<std::string> GameLayout::ExistingModsFile(std::string_view name) const {
  if (!IsSafeStoredName(name) || !PathExists(JoinPath(ModsFolder(), name))) return std::nullopt;
  std::optional<std::string> path = ModsFile(name);
  // Looks again after the walk, as the file may have gone since the first look.
  if (!path || !PathExists(*path)) return std::nullopt;
  return path;
}

std::optional<std::string> GameLayout::ExistingBackupFile(std::string_view install_time,
                                                          std::string_view name) const {
  // The first look joins both texts into a path directly, so they must be checked before it.
  if (!IsInstallTime(install_time) || !IsSafeStoredName(name) ||
      !PathExists(JoinPath(BackupsFolder() + "\\" + std::string(install_time), name))) {
    return std::nullopt;
  }
  std::optional<std::string> path = BackupFile(install_time, name);
  if (!path || !PathExists(*path)) return std::nullopt;
  return path;
}

std::optional<std::string> GameLayout::HashesPath(std::string_view install_time) const {
  if (!IsInstallTime(install_time)) return std::nullopt;
  return ZeltFolder() + "\\" + std::string(install_time) + ".hashes";
}

std::optional<std::string> GameLayout::KeptPackage(std::string_view file_name) const {
  if (!IsKeptPackageName(file_name)) return std::nullopt;
  // As for the backups, the root is the parent folder, so that a linked packages folder is
  // noticed.
  if (!ResolvesInside(ZeltFolder(), PackagesFolder())) return std::nullopt;
  return PackagesFolder() + "\\" + std::string(file_name);
}

std::optional<std::string> GameLayout::KeptPicture(std::string_view image) const {
  // The closing separator keeps a neighbour such as "V2\x.jpg" from matching the version "V". The
  // comparison is exact, so a path stored in another letter case gives nothing; what follows the
  // prefix must still pass PicturePath.
  const std::string prefix = ZeltFolder() + "\\";
  if (!image.starts_with(prefix)) return std::nullopt;
  return PicturePath(image.substr(prefix.size()));
}

std::optional<std::string> GameLayout::PicturePath(std::string_view file_name) const {
  if (!IsSafeStoredName(file_name)) return std::nullopt;
  std::string path = JoinPath(ZeltFolder(), file_name);
  if (!ResolvesInside(ZeltFolder(), ParentFolder(path))) return std::nullopt;
  return path;
}

}  // namespace hangar
