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
#include "plugins/change_journal.h"
#include "plugins/file_name_set.h"
#include "plugins/interrupted_change.h"
#include "plugins/journal_replay.h"
#include "plugins/plugin_register.h"
#include "plugins/register_lock.h"

namespace hangar {

namespace {

namespace fs = std::filesystem;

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

// Works out what becomes of each file of the record at `position`, so that res_mods ends as if
// the remaining records had been installed alone, in their order, over the game's own files.
// Records installed before backups existed have no backup folder: their files stay while another
// record lists them and go otherwise.
class UninstallPlanner {
 public:
  UninstallPlanner(const XmlDocument& document, int position, std::string_view game_directory,
                   std::string_view game_version, std::string install_time)
      : document_(document),
        position_(position),
        game_directory_(game_directory),
        game_version_(game_version),
        mods_(ModsFolder(game_directory, game_version)),
        canonical_mods_(ResolvedPath(NativePath(mods_)).value_or(fs::path())),
        install_time_(std::move(install_time)),
        backup_(BackupFolder(game_directory, game_version, install_time_)),
        has_backups_(IsFolder(backup_)) {
    const int count = *document.ChildCount(kRegisterRoot);
    for (int i = 1; i <= count; ++i) {
      if (i == position) continue;
      const std::string time = document.GetAttribute(RecordPath(i), "InstallTime").value_or("");
      for (std::string& name : RecordFiles(document, i)) {
        (i < position ? earlier_ : later_).try_emplace(std::move(name), time);
      }
    }
  }

  std::vector<UninstallStep> Plan(UninstallResult& result) const {
    std::vector<UninstallStep> steps;
    FileNameSet seen;
    for (const std::string& name : RecordFiles(document_, position_)) {
      if (!seen.insert(name).second) continue;
      if (IsUnsafeRelativePath(name) || FolderLeadsOutside(canonical_mods_, mods_, name)) {
        ++result.files_skipped;
      } else if (const auto later = later_.find(name); later != later_.end()) {
        ++result.files_kept;
        AddHandDown(name, later->second, steps);
      } else if (has_backups_ && PathExists(JoinPath(backup_, name))) {
        ++result.files_restored;
        steps.push_back({UninstallStep::Action::kRestore, name, ""});
      } else if (!has_backups_ && earlier_.contains(name)) {
        ++result.files_kept;
      } else {
        if (PathExists(JoinPath(mods_, name))) ++result.files_deleted;
        steps.push_back({UninstallStep::Action::kDelete, name, ""});
      }
    }
    return steps;
  }

 private:
  // The file stays as the later record copied it; what lay under this record's copy becomes
  // what lies under the later one's.
  void AddHandDown(const std::string& name, const std::string& later_time,
                   std::vector<UninstallStep>& steps) const {
    if (!has_backups_ || !IsFolder(BackupFolder(game_directory_, game_version_, later_time))) {
      return;
    }
    const bool saved = PathExists(JoinPath(backup_, name));
    steps.push_back({saved ? UninstallStep::Action::kHandDown : UninstallStep::Action::kDrop, name,
                     later_time});
  }

  const XmlDocument& document_;
  const int position_;
  const std::string_view game_directory_;
  const std::string_view game_version_;
  const std::string mods_;
  const fs::path canonical_mods_;
  const std::string install_time_;
  const std::string backup_;
  const bool has_backups_;
  // The first record before and after this one that lists each name.
  FileNameMap<std::string> earlier_;
  FileNameMap<std::string> later_;
};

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
void DeleteRecordImage(const XmlDocument& document, int position, std::string_view game_directory,
                       PluginFiles& files) {
  const std::optional<std::string> image = document.GetText(RecordPath(position) + "/image");
  const std::string prefix = std::string(game_directory) + "\\res_zelt\\";
  if (!image || !image->starts_with(prefix)) return;
  const int count = *document.ChildCount(kRegisterRoot);
  if (PictureSharedWithOtherRecord(document, count, position, *image)) return;
  const std::string_view inside = std::string_view(*image).substr(prefix.size());
  if (!inside.empty() && !IsUnsafeRelativePath(inside) && PathExists(*image)) {
    files.RemoveFile(*image);
  }
}

// Loads the register and finds the record; a status when that cannot be done.
std::optional<UninstallStatus> LoadRecord(XmlDocument& document, const std::string& register_path,
                                          std::string_view install_time, int& position) {
  const std::optional<int> count =
      document.Load(register_path) ? document.ChildCount(kRegisterRoot) : std::nullopt;
  if (!count) return UninstallStatus::kRegisterUnreadable;
  if (*count == 0) return UninstallStatus::kNoRecords;
  const std::optional<int> found = FindRecordPosition(document, install_time);
  if (!found) return UninstallStatus::kNotFound;
  position = *found;
  return std::nullopt;
}

}  // namespace

bool FinishUninstall(XmlDocument& document, int position, std::string_view game_directory,
                     std::string_view game_version, const ChangeJournal& journal,
                     PluginFiles& files) {
  const bool kept_every_backup = ApplyUninstallSteps(game_directory, game_version, journal, files);
  DeleteRecordImage(document, position, game_directory, files);
  document.Remove(RecordPath(position));
  const std::optional<std::string> bytes = document.ToBytes();
  if (!bytes || !files.WriteFile(RegisterPath(game_directory, game_version), *bytes)) return false;
  RemoveHashesFile(game_directory, game_version, journal.install_time, files);
  // A backup that could not be put back stays where it is rather than be lost.
  if (kept_every_backup) {
    RemoveBackupFolder(game_directory, game_version, journal.install_time, files);
  }
  files.RemoveFile(JournalPath(game_directory, game_version));
  return true;
}

UninstallResult UninstallPlugin(std::string_view game_directory, std::string_view game_version,
                                std::string_view install_time, const LockWait& wait,
                                PluginFiles& files) {
  UninstallResult result;
  // The version names folders under res_mods and res_zelt: "..\\x" would send the deletes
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
  if (!FinishInterruptedChange(game_directory, game_version, files)) {
    result.status = UninstallStatus::kSaveFailed;
    return result;
  }
  XmlDocument document;
  int position = 0;
  if (const auto failed = LoadRecord(document, register_path, install_time, position)) {
    result.status = *failed;
    return result;
  }
  ChangeJournal journal;
  journal.kind = ChangeJournal::Kind::kUninstall;
  journal.install_time = install_time;
  journal.steps =
      UninstallPlanner(document, position, game_directory, game_version, journal.install_time)
          .Plan(result);
  // Written before the first change: a program stopped half-way is finished by the next one.
  const bool journaled =
      files.WriteFile(JournalPath(game_directory, game_version), JournalText(journal)) &&
      FinishUninstall(document, position, game_directory, game_version, journal, files);
  result.status = journaled ? UninstallStatus::kRemoved : UninstallStatus::kSaveFailed;
  return result;
}

}  // namespace hangar
