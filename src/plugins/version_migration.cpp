#include "plugins/version_migration.h"

#include <optional>
#include <string>
#include <utility>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/native_path.h"
#include "formats/xml_document.h"
#include "plugins/change_journal.h"
#include "plugins/file_hashes.h"
#include "plugins/file_name_set.h"
#include "plugins/install_time.h"
#include "plugins/interrupted_change.h"
#include "plugins/journal_replay.h"
#include "plugins/plugin_register.h"

namespace hangar {

namespace {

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
  Migration(std::string_view game, std::string_view from, std::string_view to, PluginFiles& files)
      : game_(game), from_(from), to_(to), files_(files) {}

  MigrationResult Run(const LockWait& wait);

 private:
  void Problem(std::string_view utf8_sentence, std::string_view ansi_path) {
    result_.problems.push_back(std::string(utf8_sentence) + AnsiToUtf8(ansi_path));
  }
  bool Load();
  void Plan();
  std::string UnusedTime(const std::string& wish);
  bool EnsureFolders(const std::string& folder);
  bool Copy(const std::string& from, const std::string& to);
  bool MoveFiles();
  bool MoveBackupsPicturesAndHashes();
  bool SaveRegisters();
  void RemoveOld();
  void Undo();

  const std::string game_;
  const std::string from_;
  const std::string to_;
  PluginFiles& files_;
  XmlDocument old_register_;
  XmlDocument new_register_;
  std::optional<std::string> new_register_before_;
  std::vector<MovedRecord> records_;
  // The moved files, each with the position of the first record that lists it.
  std::vector<std::pair<std::string, std::size_t>> moved_files_;
  FileNameSet new_times_;
  // What the move made in the new version, and what it set aside there, to be undone.
  std::vector<std::string> made_files_;
  std::vector<std::string> made_folders_;
  std::vector<std::pair<std::string, std::string>> set_aside_;
  MigrationResult result_;
};

bool Migration::Load() {
  const std::string old_path = RegisterPath(game_, from_);
  const std::string new_path = RegisterPath(game_, to_);
  if (!old_register_.Load(old_path) || !old_register_.ChildCount(kRegisterRoot)) {
    Problem("无法读取插件记录文件：", old_path);
    return false;
  }
  new_register_before_ = ReadWholeFile(new_path);
  const bool opened =
      PathExists(new_path) ? new_register_.Load(new_path) : new_register_.Create(kRegisterRoot);
  if (!opened || !new_register_.ChildCount(kRegisterRoot)) {
    Problem("无法读取插件记录文件：", new_path);
    return false;
  }
  return true;
}

// Kept when the new version has no record, backup or hashes of that time yet.
std::string Migration::UnusedTime(const std::string& wish) {
  std::string time = wish;
  while (new_times_.contains(time) || InstallTimeTaken(new_register_, game_, to_, time)) {
    time = DrawInstallTime();
  }
  new_times_.insert(time);
  return time;
}

void Migration::Plan() {
  const std::string old_pictures = PictureFolder(game_, from_) + "\\";
  const int count = *old_register_.ChildCount(kRegisterRoot);
  FileNameSet seen;
  for (int i = 1; i <= count; ++i) {
    MovedRecord& moved = records_.emplace_back();
    moved.record = ReadRecord(old_register_, i);
    moved.new_time = UnusedTime(moved.record.install_time);
    // Only the installer's own copy of a picture moves; any other path stays as it is.
    const std::string_view image = moved.record.image;
    const bool own_picture =
        image.starts_with(old_pictures) && !IsUnsafeRelativePath(image.substr(old_pictures.size()));
    moved.new_image = own_picture ? JoinPath(PictureFolder(game_, to_),
                                             std::string(image.substr(old_pictures.size())))
                                  : moved.record.image;
    for (const std::string& file : moved.record.files) {
      if (IsUnsafeRelativePath(file) || !seen.insert(file).second) continue;
      if (PathExists(JoinPath(ModsFolder(game_, from_), file))) {
        moved_files_.emplace_back(file, records_.size() - 1);
      }
    }
  }
}

// Each folder level made here is remembered, so that an undo removes exactly those.
bool Migration::EnsureFolders(const std::string& folder) {
  if (IsFolder(folder)) return true;
  if (!EnsureFolders(ParentFolder(folder))) return false;
  if (!files_.CreateFolder(folder)) {
    Problem("无法创建文件夹：", folder);
    return false;
  }
  made_folders_.push_back(folder);
  return true;
}

bool Migration::Copy(const std::string& from, const std::string& to) {
  if (!EnsureFolders(ParentFolder(to))) return false;
  if (!files_.CopyFile(from, to)) {
    Problem("无法复制文件：", to);
    return false;
  }
  made_files_.push_back(to);
  return true;
}

// A file of the new version that a moved plug-in covers is set aside as the backup of the lowest
// moved record that lists it, which puts it back when that plug-in is uninstalled.
bool Migration::MoveFiles() {
  for (const auto& [file, lowest] : moved_files_) {
    const std::string target = JoinPath(ModsFolder(game_, to_), file);
    if (PathExists(target)) {
      const std::string aside = JoinPath(BackupFolder(game_, to_, records_[lowest].new_time), file);
      if (!EnsureFolders(ParentFolder(aside))) return false;
      if (!files_.MoveFile(target, aside)) {
        Problem("无法备份将被覆盖的文件：", target);
        return false;
      }
      set_aside_.emplace_back(target, aside);
    }
    if (!Copy(JoinPath(ModsFolder(game_, from_), file), target)) return false;
  }
  return true;
}

// The old version's game files that a lowest record saved mean nothing for the new version: those
// backups stay behind, the others move with their records.
bool Migration::MoveBackupsPicturesAndHashes() {
  FileNameMap<std::size_t> lowest;
  for (const auto& [file, position] : moved_files_) lowest.try_emplace(file, position);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const MovedRecord& moved = records_[i];
    const std::string old_backup = BackupFolder(game_, from_, moved.record.install_time);
    if (IsFolder(old_backup) && !EnsureFolders(BackupFolder(game_, to_, moved.new_time))) {
      return false;
    }
    std::vector<std::string> saved;
    ListFilesBelow(old_backup, "", saved);
    for (const std::string& file : saved) {
      const auto first = lowest.find(file);
      if (first != lowest.end() && first->second == i) continue;
      if (!Copy(JoinPath(old_backup, file),
                JoinPath(BackupFolder(game_, to_, moved.new_time), file))) {
        return false;
      }
    }
    if (moved.new_image != moved.record.image && PathExists(moved.record.image) &&
        !PathExists(moved.new_image) && !Copy(moved.record.image, moved.new_image)) {
      return false;
    }
    const std::string old_hashes = HashesPath(game_, from_, moved.record.install_time);
    if (PathExists(old_hashes) && !Copy(old_hashes, HashesPath(game_, to_, moved.new_time))) {
      return false;
    }
  }
  return true;
}

bool Migration::SaveRegisters() {
  for (const MovedRecord& moved : records_) {
    new_register_.AddChild(kRegisterRoot, "Package", "");
    const int position = *new_register_.ChildCount(kRegisterRoot);
    const std::string record = RecordPath(position);
    new_register_.SetAttribute(record, "InstallTime", moved.new_time);
    new_register_.AddChild(record, "Name", moved.record.name);
    new_register_.AddChild(record, "image", moved.new_image);
    new_register_.AddChild(record, "Version", moved.record.version);
    new_register_.AddChild(record, "Author", moved.record.author);
    new_register_.AddChild(record, "FileList", "");
    for (std::size_t j = 0; j < moved.record.files.size(); ++j) {
      new_register_.AddChild(RecordFileListPath(position), "File", "");
      new_register_.SetAttribute(RecordFilePath(position, static_cast<int>(j + 1)), "Name",
                                 moved.record.files[j]);
    }
  }
  const std::string new_path = RegisterPath(game_, to_);
  const std::optional<std::string> new_bytes = new_register_.ToBytes();
  if (!new_bytes || !files_.WriteFile(new_path, *new_bytes)) {
    Problem("无法保存插件记录文件：", new_path);
    return false;
  }
  while (old_register_.ChildCount(kRegisterRoot).value_or(0) > 0) {
    old_register_.Remove(RecordPath(1));
  }
  const std::string old_path = RegisterPath(game_, from_);
  const std::optional<std::string> old_bytes = old_register_.ToBytes();
  if (old_bytes && files_.WriteFile(old_path, *old_bytes)) return true;
  Problem("无法保存插件记录文件：", old_path);
  // The new register goes back to what it was, so that no record is in both.
  if (new_register_before_) {
    files_.WriteFile(new_path, *new_register_before_);
  } else {
    files_.RemoveFile(new_path);
  }
  return false;
}

void Migration::Undo() {
  for (auto file = made_files_.rbegin(); file != made_files_.rend(); ++file) {
    files_.RemoveFile(*file);
  }
  for (auto aside = set_aside_.rbegin(); aside != set_aside_.rend(); ++aside) {
    files_.MoveFile(aside->second, aside->first);
  }
  for (auto folder = made_folders_.rbegin(); folder != made_folders_.rend(); ++folder) {
    files_.RemoveEmptyFolder(*folder);
  }
}

// Once both registers are saved, what is left of the old version is only in the way.
void Migration::RemoveOld() {
  for (const auto& [file, position] : moved_files_) {
    files_.RemoveFile(JoinPath(ModsFolder(game_, from_), file));
  }
  for (const MovedRecord& moved : records_) {
    if (moved.new_image != moved.record.image && PathExists(moved.record.image)) {
      files_.RemoveFile(moved.record.image);
    }
    RemoveBackupFolder(game_, from_, moved.record.install_time, files_);
    RemoveHashesFile(game_, from_, moved.record.install_time, files_);
  }
}

MigrationResult Migration::Run(const LockWait& wait) {
  if (!IsPlainFolderName(from_) || !IsPlainFolderName(to_) || from_ == to_) {
    Problem("游戏版本不是一个文件夹名：", IsPlainFolderName(from_) ? to_ : from_);
    return result_;
  }
  const RegisterLock lock(game_, wait);
  if (!lock.Held()) {
    Problem(lock.Busy() ? "插件记录文件正被其他程序使用，请稍后再试：" : "无法锁定插件记录文件：",
            RegisterPath(game_, from_));
    return result_;
  }
  if (!FinishInterruptedChange(game_, from_, files_) ||
      !FinishInterruptedChange(game_, to_, files_)) {
    Problem("无法完成上次中断的卸载：", RegisterFolder(game_));
    return result_;
  }
  if (!Load()) return result_;
  Plan();
  if (!EnsureFolders(ModsFolder(game_, to_)) || !EnsureFolders(PictureFolder(game_, to_)) ||
      !MoveFiles() || !MoveBackupsPicturesAndHashes() || !SaveRegisters()) {
    Undo();
    return result_;
  }
  RemoveOld();
  result_.ok = true;
  result_.moved = static_cast<int>(records_.size());
  return result_;
}

}  // namespace

MigrationResult MigratePlugins(std::string_view game_directory, std::string_view from,
                               std::string_view to, const LockWait& wait, PluginFiles& files) {
  return Migration(game_directory, from, to, files).Run(wait);
}

int RecordCount(std::string_view game_directory, std::string_view version) {
  const auto records = LoadRegisterRecords(RegisterPath(game_directory, version));
  return records ? static_cast<int>(records->size()) : 0;
}

}  // namespace hangar
