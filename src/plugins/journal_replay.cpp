#include "plugins/journal_replay.h"

#include <algorithm>
#include <set>
#include <string>

#include "common/file_ops.h"
#include "common/native_path.h"
#include "common/owned_name.h"
#include "plugins/file_hashes.h"
#include "plugins/plugin_register.h"

namespace hangar {

namespace {

using Action = UninstallStep::Action;

// Copies cut short leave temporary files beside their targets; those of ended processes go.
void RemoveKilledCopies(const std::string& mods, const std::vector<std::string>& targets) {
  std::set<std::string> done;
  for (const std::string& file : targets) {
    const std::string path = JoinPath(mods, file);
    if (!done.insert(path).second) continue;
    const std::string name = AnsiPath(NativePath(path).filename());
    RemoveLeftoversOfEndedRuns(ParentFolder(path), name + std::string(kCopyingSuffix));
  }
}

bool MoveInto(PluginFiles& files, const std::string& from, const std::string& to) {
  if (!PathExists(from)) return true;
  return files.CreateFolders(ParentFolder(to)) && files.MoveFile(from, to);
}

}  // namespace

void UndoInstall(std::string_view game_directory, std::string_view game_version,
                 const ChangeJournal& journal, PluginFiles& files) {
  const std::string mods = ModsFolder(game_directory, game_version);
  const std::string backup = BackupFolder(game_directory, game_version, journal.install_time);
  for (const std::string& file : journal.new_files) {
    const std::string path = JoinPath(mods, file);
    if (PathExists(path)) files.RemoveFile(path);
  }
  for (const std::string& file : journal.overwritten_files) {
    MoveInto(files, JoinPath(backup, file), JoinPath(mods, file));
  }
  RemoveKilledCopies(mods, journal.new_files);
  RemoveKilledCopies(mods, journal.overwritten_files);
  // Deepest first: a folder is empty only once its sub-folders are gone.
  for (auto folder = journal.new_folders.rbegin(); folder != journal.new_folders.rend(); ++folder) {
    files.RemoveEmptyFolder(JoinPath(mods, *folder));
  }
  if (!journal.new_picture.empty() && PathExists(journal.new_picture)) {
    files.RemoveFile(journal.new_picture);
  }
  RemoveHashesFile(game_directory, game_version, journal.install_time, files);
  RemoveBackupFolder(game_directory, game_version, journal.install_time, files);
  files.RemoveFile(JournalPath(game_directory, game_version));
}

void RemoveBackupFolder(std::string_view game_directory, std::string_view game_version,
                        std::string_view install_time, PluginFiles& files) {
  const std::string backup = BackupFolder(game_directory, game_version, install_time);
  if (!PathExists(backup)) return;
  files.DeleteTree(backup);
  files.RemoveEmptyFolder(ParentFolder(backup));
}

bool ApplyUninstallSteps(std::string_view game_directory, std::string_view game_version,
                         const ChangeJournal& journal, PluginFiles& files) {
  const std::string mods = ModsFolder(game_directory, game_version);
  const std::string backup = BackupFolder(game_directory, game_version, journal.install_time);
  bool kept_every_backup = true;
  for (const UninstallStep& step : journal.steps) {
    const std::string target = JoinPath(mods, step.file);
    const std::string saved = JoinPath(backup, step.file);
    const std::string later =
        JoinPath(BackupFolder(game_directory, game_version, step.later_install_time), step.file);
    switch (step.action) {
      case Action::kRestore:
        kept_every_backup &= MoveInto(files, saved, target);
        break;
      case Action::kDelete:
        if (PathExists(target)) files.RemoveFile(target);
        break;
      case Action::kHandDown:
        kept_every_backup &= MoveInto(files, saved, later);
        break;
      case Action::kDrop:
        if (PathExists(later)) files.RemoveFile(later);
        break;
    }
  }
  return kept_every_backup;
}

void RemoveHashesFile(std::string_view game_directory, std::string_view game_version,
                      std::string_view install_time, PluginFiles& files) {
  const std::string hashes = HashesPath(game_directory, game_version, install_time);
  if (PathExists(hashes)) files.RemoveFile(hashes);
}

}  // namespace hangar
