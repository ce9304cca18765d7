#include "plugins/version_migration.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "common/path_text.h"
#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "plugins/file_name_set.h"
#include "plugins/game_layout.h"
#include "plugins/install_time.h"
#include "plugins/interrupted_change.h"
#include "plugins/kept_packages.h"
#include "plugins/migration_journal.h"
#include "plugins/migration_replay.h"
#include "plugins/plugin_register.h"
#include "plugins/register_session.h"
#include "plugins/write_failure.h"

namespace hangar {

namespace {

using Kind = MigrationProblem::Kind;

struct MovedRecord {
  PluginRecord record;  // as in the old register, with its files
  std::string new_time;
  std::string new_image;
};

// Every file below `folder`, relative to it.
void ListFilesBelow(const std::string& folder, const std::string& relative,
                    std::vector<std::string>& files) {
  for (const FolderEntry& entry : ListFolder(JoinPath(folder, relative))) {
    const std::string name = relative.empty() ? entry.name : JoinPath(relative, entry.name);
    if (entry.is_folder) {
      ListFilesBelow(folder, name, files);
    } else {
      files.push_back(name);
    }
  }
}

class Migration {
 public:
  Migration(const GameLayout& from, const GameLayout& to, PluginFiles& files)
      : from_(from), to_(to), files_(files) {
    journal_.from_version = from.version();
    journal_.to_version = to.version();
  }

  MigrationResult Run(const LockWait& wait);

 private:
  void Problem(Kind kind, std::string path) { result_.problems.push_back({kind, std::move(path)}); }
  // A problem writing `bytes` to `path`, with its likely cause.
  void WriteProblem(Kind kind, const std::string& path, std::uint64_t bytes) {
    result_.problems.push_back({kind, path, WriteFailureOf(path, bytes)});
  }
  void FolderProblem(const std::string& path) {
    result_.problems.push_back({Kind::kCannotCreateFolder, path, FolderFailureOf(path)});
  }
  bool Settle(RegisterSession& session);
  bool Load();
  bool EnsureFolder(const std::string& folder);
  bool PlanRecords();
  void PlanPictures(MovedRecord& moved);
  bool PlanFiles();
  bool PlanFolders(const std::string& file);
  bool WriteJournal(const GameLayout& layout);
  bool Copy(const std::string& from, const std::string& to);
  bool CopyFiles();
  bool CopyBackupsPicturesAndHashes();
  bool CopyKeptPackage(const MovedRecord& moved);
  bool SaveNewRegister();
  void Complete();
  void Undo();

  const GameLayout from_;
  const GameLayout to_;
  PluginFiles& files_;
  XmlDocument old_register_;
  XmlDocument new_register_;
  std::vector<MovedRecord> records_;
  // The moved files, each with the position of the first record that lists it.
  std::vector<std::pair<std::string, std::size_t>> moved_files_;
  MigrationJournal journal_;
  MigrationResult result_;
};

bool Migration::Settle(RegisterSession& session) {
  const GameLayout& unsettled = session.Ready() ? to_ : from_;
  if (session.SettleAlso(to_) == SettleResult::kSettled) return true;
  result_.problems.push_back(
      {.kind = Kind::kNotSettled, .settle = session.settle(), .layout = unsettled});
  return false;
}

bool Migration::Load() {
  const std::string old_path = from_.RegisterPath();
  const std::string new_path = to_.RegisterPath();
  if (!OpenRegister(old_register_, old_path, false)) {
    Problem(Kind::kRegisterUnreadable, old_path);
    return false;
  }
  if (!OpenRegister(new_register_, new_path, true)) {
    Problem(Kind::kRegisterUnreadable, new_path);
    return false;
  }
  return true;
}

// Made before the plan and kept: a folder that does not exist yet cannot be told from one that
// leads out, and the new version's journal goes into res_zelt\<to>.
bool Migration::EnsureFolder(const std::string& folder) {
  if (IsFolder(folder) || files_.CreateFolders(folder)) return true;
  FolderProblem(folder);
  return false;
}

// Each record keeps its time in the new version unless that is taken there. A file moves only
// when its name and folder stay inside both versions' res_mods.
bool Migration::PlanRecords() {
  const int count = *old_register_.ChildCount(kRegisterRoot);
  FileNameSet seen;
  FileNameSet new_times;
  for (int i = 1; i <= count; ++i) {
    MovedRecord& moved = records_.emplace_back();
    moved.record = ReadRecord(old_register_, i);
    // Its time names the record in the journal: without one, a stop half-way could not be
    // settled.
    if (!IsInstallTime(moved.record.install_time)) {
      Problem(Kind::kInvalidInstallTime, moved.record.name);
      return false;
    }
    const std::optional<std::string> time = DrawUnusedInstallTime(
        new_register_, to_, moved.record.install_time,
        [&new_times](const std::string& taken) { return new_times.contains(taken); });
    if (!time || !from_.BackupFolder(moved.record.install_time)) {
      Problem(Kind::kBackupFolderOutside, time ? from_.BackupsFolder() : to_.BackupsFolder());
      return false;
    }
    moved.new_time = *time;
    new_times.insert(moved.new_time);
    journal_.records.push_back({moved.record.install_time, moved.new_time});
    PlanPictures(moved);
    for (const std::string& file : moved.record.files) {
      const std::optional<std::string> old_file = from_.ModsFile(file);
      if (!old_file || !to_.ModsFile(file) || !seen.insert(file).second) continue;
      if (PathExists(*old_file) && !IsFolder(*old_file)) {
        moved_files_.emplace_back(file, records_.size() - 1);
      }
    }
  }
  return true;
}

// Only the installer's own copy of a picture moves; any other path stays as it is.
void Migration::PlanPictures(MovedRecord& moved) {
  const std::optional<std::string> picture = from_.KeptPicture(moved.record.image);
  const std::string name = picture ? picture->substr(from_.ZeltFolder().size() + 1) : "";
  const std::optional<std::string> new_picture = picture ? to_.PicturePath(name) : std::nullopt;
  moved.new_image = new_picture.value_or(moved.record.image);
  if (!new_picture || !PathExists(*picture)) return;
  const auto add = [&name](std::vector<std::string>& names) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  if (!PathExists(*new_picture)) add(journal_.new_pictures);
  add(journal_.old_pictures);
}

// A file of the new version that a moved plug-in covers is set aside as the backup of the lowest
// moved record that lists it, which puts it back when that plug-in is uninstalled. In the old
// version, that record's backup puts the old version's own file back, or the copy goes.
bool Migration::PlanFiles() {
  for (const auto& [file, lowest] : moved_files_) {
    const std::string target = *to_.ModsFile(file);
    const MovedRecord& moved = records_[lowest];
    if (IsFolder(target)) {
      Problem(Kind::kTargetIsFolder, target);
      return false;
    }
    if (!to_.BackupFile(moved.new_time, file)) {
      Problem(Kind::kBackupFolderOutside, to_.BackupsFolder());
      return false;
    }
    if (PathExists(target)) {
      journal_.covered_files.push_back({moved.new_time, file});
    } else if (PlanFolders(file)) {
      journal_.new_files.push_back(file);
    } else {
      return false;
    }
    const std::optional<std::string> original = from_.BackupFile(moved.record.install_time, file);
    if (original && PathExists(*original) && !IsFolder(*original)) {
      journal_.restored_files.push_back({moved.record.install_time, file});
    } else {
      journal_.removed_files.push_back(file);
    }
  }
  return true;
}

// The folders of res_mods\<to> that the file needs and that are not there, parents first.
bool Migration::PlanFolders(const std::string& file) {
  std::vector<std::string> parents;
  for (std::string folder = ParentFolder(file); !folder.empty(); folder = ParentFolder(folder)) {
    parents.push_back(folder);
  }
  for (auto folder = parents.rbegin(); folder != parents.rend(); ++folder) {
    const std::optional<std::string> path = to_.ModsSubfolder(*folder);
    if (!path) {
      Problem(Kind::kTargetFolderOutside, JoinPath(to_.ModsFolder(), *folder));
      return false;
    }
    std::vector<std::string>& planned = journal_.new_folders;
    if (!IsFolder(*path) && std::find(planned.begin(), planned.end(), *folder) == planned.end()) {
      planned.push_back(*folder);
    }
  }
  return true;
}

bool Migration::WriteJournal(const GameLayout& layout) {
  const std::string text = MigrationJournalText(journal_);
  if (files_.WriteFile(layout.JournalPath(), text)) return true;
  WriteProblem(Kind::kCannotWriteJournal, layout.JournalPath(), text.size());
  return false;
}

bool Migration::Copy(const std::string& from, const std::string& to) {
  if (!files_.CreateFolders(ParentFolder(to))) {
    FolderProblem(ParentFolder(to));
    return false;
  }
  if (!files_.CopyFile(from, to)) {
    WriteProblem(Kind::kCannotCopy, to, FileSizeOf(from));
    return false;
  }
  return true;
}

// The record's package moves with it, under its new time; a package whose folder leads out of
// either version is left where it is.
bool Migration::CopyKeptPackage(const MovedRecord& moved) {
  const std::string name = KeptPackageOf(from_, moved.record.install_time);
  const std::optional<std::string> from = from_.KeptPackage(name);
  const std::optional<std::string> to = to_.KeptPackage(KeptPackageName(moved.new_time, name));
  return !from || !to || Copy(*from, *to);
}

bool Migration::CopyFiles() {
  for (const std::string& folder : journal_.new_folders) {
    const std::string path = *to_.ModsSubfolder(folder);
    if (!files_.CreateFolder(path)) {
      FolderProblem(path);
      return false;
    }
  }
  for (const auto& [time, file] : journal_.covered_files) {
    const std::string target = *to_.ModsFile(file);
    const std::string aside = *to_.BackupFile(time, file);
    if (!files_.CreateFolders(ParentFolder(aside)) || !files_.MoveFile(target, aside)) {
      WriteProblem(Kind::kCannotBackUp, target, 0);
      return false;
    }
  }
  for (const auto& [file, lowest] : moved_files_) {
    if (!Copy(*from_.ModsFile(file), *to_.ModsFile(file))) return false;
  }
  return true;
}

// The old version's game files that a lowest record saved mean nothing for the new version: those
// backups stay behind, the others move with their records.
bool Migration::CopyBackupsPicturesAndHashes() {
  FileNameMap<std::size_t> lowest;
  for (const auto& [file, position] : moved_files_) lowest.try_emplace(file, position);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const MovedRecord& moved = records_[i];
    const std::string old_backup = *from_.BackupFolder(moved.record.install_time);
    std::vector<std::string> saved;
    if (IsFolder(old_backup)) ListFilesBelow(old_backup, "", saved);
    for (const std::string& file : saved) {
      const auto first = lowest.find(file);
      if (first != lowest.end() && first->second == i) continue;
      const std::optional<std::string> from = from_.BackupFile(moved.record.install_time, file);
      const std::optional<std::string> to = to_.BackupFile(moved.new_time, file);
      if (from && to && !Copy(*from, *to)) return false;
    }
    const std::optional<std::string> old_hashes = from_.HashesPath(moved.record.install_time);
    if (old_hashes && PathExists(*old_hashes) &&
        !Copy(*old_hashes, *to_.HashesPath(moved.new_time))) {
      return false;
    }
    if (!CopyKeptPackage(moved)) return false;
  }
  for (const std::string& name : journal_.new_pictures) {
    if (!Copy(*from_.PicturePath(name), *to_.PicturePath(name))) return false;
  }
  return true;
}

bool Migration::SaveNewRegister() {
  for (const MovedRecord& moved : records_) {
    PluginRecord record = moved.record;
    record.install_time = moved.new_time;
    record.image = moved.new_image;
    AppendRecord(new_register_, record);
  }
  const std::string path = to_.RegisterPath();
  const std::optional<std::string> bytes = new_register_.ToBytes();
  if (bytes && files_.WriteFile(path, *bytes)) return true;
  WriteProblem(Kind::kCannotSaveRegister, path, bytes ? bytes->size() : 0);
  return false;
}

void Migration::Undo() {
  if (UndoMigration(to_, journal_, files_) != MigrationUndo::kUndone) {
    Problem(Kind::kUnfinishedUndo, to_.JournalPath());
  }
}

// Past the point of no return. Only an old register that cannot be saved still turns the move
// back, as the old version is untouched until then; what of the old version cannot be cleared is
// named, though the move itself stands.
void Migration::Complete() {
  MigrationEnd end = CompleteMigration(from_, to_, journal_, files_);
  for (MigrationProblem& problem : end.problems) result_.problems.push_back(std::move(problem));
  if (end.register_saved) {
    result_.ok = true;
    result_.moved = static_cast<int>(records_.size());
  } else if (files_.RemoveFile(from_.JournalPath())) {
    Undo();
  }
}

MigrationResult Migration::Run(const LockWait& wait) {
  // One lock for every version of the game: while it is held, neither register changes otherwise.
  RegisterSession session(from_, wait, files_);
  if (!Settle(session) || !Load() || !EnsureFolder(to_.ZeltFolder()) ||
      !EnsureFolder(to_.ModsFolder()) || !PlanRecords() || !PlanFiles() || !WriteJournal(to_)) {
    return result_;
  }
  if (CopyFiles() && CopyBackupsPicturesAndHashes() && SaveNewRegister() && WriteJournal(from_)) {
    Complete();
  } else {
    Undo();
  }
  return result_;
}

}  // namespace

MigrationResult MigratePlugins(std::string_view game_directory, std::string_view from,
                               std::string_view to, const LockWait& wait, PluginFiles& files) {
  const std::optional<GameLayout> old_layout = GameLayout::Of(game_directory, from);
  const std::optional<GameLayout> new_layout = GameLayout::Of(game_directory, to);
  if (!old_layout || !new_layout || from == to) {
    MigrationResult result;
    result.problems.push_back(
        {MigrationProblem::Kind::kVersionNotFolderName, std::string(old_layout ? to : from)});
    return result;
  }
  return Migration(*old_layout, *new_layout, files).Run(wait);
}

int RecordCount(const GameLayout& layout) {
  const auto records = LoadRegisterRecords(layout.RegisterPath());
  return records ? static_cast<int>(records->size()) : 0;
}

}  // namespace hangar
