#include "plugins/uninstall_engine.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/native_path.h"
#include "formats/xml_document.h"
#include "platform/resolved_path.h"
#include "plugins/file_name_set.h"
#include "plugins/plugin_register.h"
#include "plugins/register_lock.h"

namespace hangar {

namespace {

namespace fs = std::filesystem;

// The first record whose InstallTime equals the text byte for byte.
std::optional<int> FindRecord(const XmlDocument& document, int count,
                              std::string_view install_time) {
  for (int i = 1; i <= count; ++i) {
    if (document.GetAttribute(RecordPath(i), "InstallTime") == install_time) return i;
  }
  return std::nullopt;
}

// Names that another record lists, in whatever letter case, still belong to that plug-in and must
// stay.
FileNameSet FilesOfOtherRecords(const XmlDocument& document, int count, int excluded) {
  FileNameSet names;
  for (int i = 1; i <= count; ++i) {
    if (i == excluded) continue;
    for (std::string& name : RecordFiles(document, i)) names.insert(std::move(name));
  }
  return names;
}

// A folder inside res_mods\V may be a link (a junction on Windows) that leads anywhere: a name
// whose folder resolves outside the version folder is not deleted, nor one that cannot be resolved.
bool FolderLeadsOutside(const fs::path& canonical_mods, const std::string& mods_folder,
                        const std::string& name) {
  const std::optional<fs::path> folder =
      ResolvedPath(NativePath(mods_folder + "\\" + name).parent_path());
  if (!folder || canonical_mods.empty()) return true;
  const auto [mods_end, folder_end] =
      std::mismatch(canonical_mods.begin(), canonical_mods.end(), folder->begin(), folder->end());
  return mods_end != canonical_mods.end();
}

void DeleteRecordFiles(const XmlDocument& document, int position, std::string_view game_directory,
                       std::string_view game_version, UninstallResult& result) {
  const FileNameSet kept =
      FilesOfOtherRecords(document, *document.ChildCount(kRegisterRoot), position);
  const std::string mods_folder = ModsFolder(game_directory, game_version);
  const fs::path canonical_mods = ResolvedPath(NativePath(mods_folder)).value_or(fs::path());
  for (const std::string& name : RecordFiles(document, position)) {
    if (IsUnsafeRelativePath(name) || FolderLeadsOutside(canonical_mods, mods_folder, name)) {
      ++result.files_skipped;
    } else if (kept.contains(name)) {
      ++result.files_kept;
    } else if (RemoveFile(mods_folder + "\\" + name)) {
      ++result.files_deleted;
    }
  }
}

// True when a record other than `excluded` shows the same picture file: the same package
// installed twice shares one kept picture, and so do names that differ only in letter case.
bool PictureSharedWithOtherRecord(const XmlDocument& document, int count, int excluded,
                                  const std::string& image) {
  for (int i = 1; i <= count; ++i) {
    if (i == excluded) continue;
    const std::optional<std::string> other = document.GetText(RecordPath(i) + "/image");
    if (other && EqualsIgnoringCase(*other, image)) return true;
  }
  return false;
}

// Only a picture inside G\res_zelt\ is the installer's copy; any other path in a hand-edited
// or hostile register is left alone.
void DeleteRecordImage(const XmlDocument& document, int position, std::string_view game_directory) {
  const std::optional<std::string> image = document.GetText(RecordPath(position) + "/image");
  const std::string prefix = std::string(game_directory) + "\\res_zelt\\";
  if (!image || !image->starts_with(prefix)) return;
  const int count = *document.ChildCount(kRegisterRoot);
  if (PictureSharedWithOtherRecord(document, count, position, *image)) return;
  const std::string_view inside = std::string_view(*image).substr(prefix.size());
  if (!inside.empty() && !IsUnsafeRelativePath(inside)) RemoveFile(*image);
}

}  // namespace

UninstallResult UninstallPlugin(std::string_view game_directory, std::string_view game_version,
                                std::string_view install_time, const LockWait& wait) {
  UninstallResult result;
  // The version names folders under res_mods and res_zelt: "..\x" would send the deletes
  // outside the game.
  if (!IsPlainFolderName(game_version)) {
    result.status = UninstallStatus::kVersionNotAFolder;
    return result;
  }
  const std::string register_path = RegisterPath(game_directory, game_version);
  if (!PathExists(register_path)) {
    result.status = UninstallStatus::kRegisterMissing;
    return result;
  }
  // Held from the load to the save, so that an installation at the same moment loses nothing.
  const RegisterLock lock(game_directory, wait);
  if (!lock.Held()) {
    result.status = lock.Busy() ? UninstallStatus::kRegisterBusy : UninstallStatus::kSaveFailed;
    return result;
  }
  XmlDocument document;
  const std::optional<int> count =
      document.Load(register_path) ? document.ChildCount(kRegisterRoot) : std::nullopt;
  if (!count) {
    result.status = UninstallStatus::kRegisterUnreadable;
    return result;
  }
  if (*count == 0) {
    result.status = UninstallStatus::kNoRecords;
    return result;
  }
  const std::optional<int> position = FindRecord(document, *count, install_time);
  if (!position) {
    result.status = UninstallStatus::kNotFound;
    return result;
  }
  DeleteRecordFiles(document, *position, game_directory, game_version, result);
  DeleteRecordImage(document, *position, game_directory);
  document.Remove(RecordPath(*position));
  result.status =
      document.Save(register_path) ? UninstallStatus::kRemoved : UninstallStatus::kSaveFailed;
  return result;
}

}  // namespace hangar
