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
#include "plugins/game_layout.h"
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
  Migration(const GameLayout& from, const GameLayout& to, PluginFiles& files)
      : from_(from), to_(to), files_(files) {}

  MigrationResult Run(const LockWait& wait);

 private:
  void Problem(std::string_view utf8_sentence, std::string_view ansi_path) {
    result_.problems.push_back(std::string(utf8_sentence) + AnsiToUtf8(ansi_path));
  }
  bool Load();
  bool Plan();
  bool EnsureFolders(const std::string& folder);
  bool Copy(const std::string& from, const std::string& to);
  bool MoveFiles();
  bool MoveBackupsPicturesAndHashes();
  bool SaveRegisters();
  void RemoveOld();
  void Undo();

  const GameLayout from_;
  const GameLayout to_;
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
  const std::string old_path = from_.RegisterPath();
  const std::string new_path = to_.RegisterPath();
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

// Each record keeps its time in the new version unless that is taken there. Only the installer's
// own copy of a picture moves; any other path stays as it is. A file moves only when its name and
// folder stay inside both versions' res_mods.
bool Migration::Plan() {
  const int count = *old_register_.ChildCount(kRegisterRoot);
  FileNameSet seen;
  for (int i = 1; i <= count; ++i) {
    MovedRecord& moved = records_.emplace_back();
    moved.record = ReadRecord(old_register_, i);
    const std::optional<std::string> time = DrawUnusedInstallTime(
        new_register_, to_, moved.record.install_time,
        [this](const std::string& taken) { return new_times_.contains(taken); });
    if (!time) {
      Problem("备份文件夹通向游戏文件夹之外：", to_.BackupsFolder());
      return false;
    }
    moved.new_time = *time;
    new_times_.insert(moved.new_time);
    const std::optional<std::string> picture = from_.KeptPicture(moved.record.image);
    const std::optional<std::string> new_picture =
        picture ? to_.PicturePath(picture->substr(from_.ZeltFolder().size() + 1)) : std::nullopt;
    moved.new_image = new_picture.value_or(moved.record.image);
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
    const std::string target = *to_.ModsFile(file);
    if (PathExists(target)) {
      const std::optional<std::string> aside = to_.BackupFile(records_[lowest].new_time, file);
      if (!aside) {
        Problem("备份文件夹通向游戏文件夹之外：", to_.BackupsFolder());
        return false;
      }
      if (!EnsureFolders(ParentFolder(*aside))) return false;
      if (!files_.MoveFile(target, *aside)) {
        Problem("无法备份将被覆盖的文件：", target);
        return false;
      }
      set_aside_.emplace_back(target, *aside);
    }
    if (!Copy(*from_.ModsFile(file), target)) return false;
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
    const std::optional<std::string> old_backup = from_.BackupFolder(moved.record.install_time);
    if (!old_backup || !IsFolder(*old_backup)) continue;
    std::vector<std::string> saved;
    ListFilesBelow(*old_backup, "", saved);
    for (const std::string& file : saved) {
      const auto first = lowest.find(file);
      if (first != lowest.end() && first->second == i) continue;
      const std::optional<std::string> from = from_.BackupFile(moved.record.install_time, file);
      const std::optional<std::string> to = to_.BackupFile(moved.new_time, file);
      if (!from) continue;
      if (!to) {
        Problem("备份文件夹通向游戏文件夹之外：", to_.BackupsFolder());
        return false;
      }
      if (!Copy(*from, *to)) return false;
    }
    if (moved.new_image != moved.record.image && PathExists(moved.record.image) &&
        !PathExists(moved.new_image) && !Copy(moved.record.image, moved.new_image)) {
      return false;
    }
    const std::optional<std::string> old_hashes = from_.HashesPath(moved.record.install_time);
    if (old_hashes && PathExists(*old_hashes) &&
        !Copy(*old_hashes, *to_.HashesPath(moved.new_time))) {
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
  const std::string new_path = to_.RegisterPath();
  const std::optional<std::string> new_bytes = new_register_.ToBytes();
  if (!new_bytes || !files_.WriteFile(new_path, *new_bytes)) {
    Problem("无法保存插件记录文件：", new_path);
    return false;
  }
  while (old_register_.ChildCount(kRegisterRoot).value_or(0) > 0) {
    old_register_.Remove(RecordPath(1));
  }
  const std::string old_path = from_.RegisterPath();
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

// Once both registers are saved, what is left of the old version is only in the way, but for the
// old version's own files that the moved plug-ins had overwritten: their backups go back in place.
// What cannot be removed or put back is named, though the move itself stands.
void Migration::RemoveOld() {
  for (const auto& [file, lowest] : moved_files_) {
    const std::string old_file = *from_.ModsFile(file);
    const std::optional<std::string> original =
        from_.BackupFile(records_[lowest].record.install_time, file);
    const bool put_back = original && PathExists(*original) && !IsFolder(*original);
    if (put_back ? !files_.MoveFile(*original, old_file) : !files_.RemoveFile(old_file)) {
      Problem(put_back ? "无法恢复旧版本被覆盖的文件：" : "无法删除旧版本中的文件：", old_file);
    }
  }
  for (const MovedRecord& moved : records_) {
    if (moved.new_image != moved.record.image && PathExists(moved.record.image)) {
      files_.RemoveFile(moved.record.image);
    }
    RemoveBackupFolder(from_, moved.record.install_time, files_);
    RemoveHashesFile(from_, moved.record.install_time, files_);
  }
}

MigrationResult Migration::Run(const LockWait& wait) {
  const RegisterLock lock(from_, wait);
  SettleResult settle = lock.Busy()    ? SettleResult::kBusy
                        : !lock.Held() ? SettleResult::kLockFailed
                                       : FinishInterruptedChange(from_, files_);
  if (settle == SettleResult::kSettled) settle = FinishInterruptedChange(to_, files_);
  if (settle != SettleResult::kSettled) {
    Problem(SettleProblemText(settle, from_), "");
    return result_;
  }
  if (!Load()) return result_;
  if (!Plan() || !EnsureFolders(to_.ModsFolder()) || !EnsureFolders(to_.ZeltFolder()) ||
      !MoveFiles() || !MoveBackupsPicturesAndHashes() || !SaveRegisters()) {
    Undo();
    return result_;
  }
  result_.ok = true;
  result_.moved = static_cast<int>(records_.size());
  RemoveOld();
  return result_;
}

}  // namespace

MigrationResult MigratePlugins(std::string_view game_directory, std::string_view from,
                               std::string_view to, const LockWait& wait, PluginFiles& files) {
  const std::optional<GameLayout> old_layout = GameLayout::Of(game_directory, from);
  const std::optional<GameLayout> new_layout = GameLayout::Of(game_directory, to);
  if (!old_layout || !new_layout || from == to) {
    MigrationResult result;
    result.problems.push_back("游戏版本不是一个文件夹名：" + AnsiToUtf8(old_layout ? to : from));
    return result;
  }
  return Migration(*old_layout, *new_layout, files).Run(wait);
}

int RecordCount(const GameLayout& layout) {
  const auto records = LoadRegisterRecords(layout.RegisterPath());
  return records ? static_cast<int>(records->size()) : 0;
}

}  // namespace hangar
