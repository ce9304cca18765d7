#include "plugins/install_engine.h"

#include <cstdint>
#include <future>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "config/setting_keys.h"
#include "config/settings.h"
#include "formats/package_info.h"
#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_hash.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "plugins/change_journal.h"
#include "plugins/file_hashes.h"
#include "plugins/game_layout.h"
#include "plugins/install_time.h"
#include "plugins/interrupted_change.h"
#include "plugins/journal_replay.h"
#include "plugins/kept_packages.h"
#include "plugins/package_copy.h"
#include "plugins/plugin_register.h"
#include "plugins/register_session.h"
#include "plugins/write_failure.h"

namespace hangar {

namespace {

constexpr std::string_view kDefaultGameVersion = "0.9.19.0.2";

// One installation: the request and the problems met on the way.
class Installation {
 public:
  Installation(const InstallRequest& request, const LockWait& wait, PluginFiles& files)
      : request_(request), wait_(wait), files_(files) {}

  InstallResult Run();

 private:
  // A problem makes the installation fail; a notice only tells the user what was left out.
  void Problem(InstallProblem problem);
  void Problem(InstallProblem::Kind kind, std::string path) { Problem({kind, std::move(path)}); }
  void Notice(std::string path);
  // A problem writing `bytes` to `path`, with its likely cause.
  void WriteProblem(InstallProblem::Kind kind, const std::string& path, std::uint64_t bytes);
  void FolderProblem(const std::string& path);
  bool EnsureFolder(const std::string& folder);
  bool Prepare();
  bool OpenRegister(XmlDocument& document);
  bool DrawTime(const XmlDocument& document);
  bool PlanCopy(const XmlDocument& document);
  bool PlanCovered(const std::string& file, const std::string& later_time);
  bool CoverFiles();
  bool Change(XmlDocument& document);
  bool KeepPackage();
  bool SaveOverwrittenFiles();
  bool CopyPackage();
  bool HashAndFlush();
  std::optional<std::vector<FileHash>> HashPackage();
  bool SaveHashes(const std::vector<FileHash>& hashes);
  bool FlushCopies();
  bool RecordPlugin(XmlDocument& document);
  PluginRecord Record();
  std::string KeepPicture();
  // Where a name of the copy goes, as PlanCopy checked it leads into res_mods\<version>: each name
  // is resolved once, not again at every step.
  const std::string& Mods(const std::string& name) const { return targets_.at(name); }
  std::string Backup(const std::string& file) const {
    return *layout_->BackupFile(journal_.install_time, file);
  }

  const InstallRequest& request_;
  const LockWait& wait_;
  PluginFiles& files_;
  std::optional<GameLayout> layout_;
  std::string register_path_;
  std::string mods_folder_;
  std::string files_folder_;
  std::string backup_folder_;
  std::string picture_path_;  // empty when the plug-in's name makes no safe file name
  PackageCopy copy_;
  std::unordered_map<std::string, std::string> targets_;  // name of the copy -> its path
  int insert_at_ = 0;    // the register position the record goes to; 0 appends it
  FileNameSet covered_;  // the package's files that lie under a later record's copy
  ChangeJournal journal_;
  InstallResult result_;
  bool failed_ = false;
};

void Installation::Problem(InstallProblem problem) {
  result_.problems.push_back(std::move(problem));
  failed_ = true;
}

void Installation::Notice(std::string path) {
  result_.problems.push_back({InstallProblem::Kind::kPictureLeftOut, std::move(path)});
}

void Installation::WriteProblem(InstallProblem::Kind kind, const std::string& path,
                                std::uint64_t bytes) {
  Problem({kind, path, WriteFailureOf(path, bytes)});
}

void Installation::FolderProblem(const std::string& path) {
  Problem({InstallProblem::Kind::kCannotCreateFolder, path, FolderFailureOf(path)});
}

// A folder that exists already is fine: only a folder that is missing afterwards is a problem.
bool Installation::EnsureFolder(const std::string& folder) {
  if (!PathExists(folder)) CreateFolder(folder);
  if (IsFolder(folder)) return true;
  FolderProblem(folder);
  return false;
}

// Opened before anything is copied, so that a register that could never take the record
// leaves the game untouched.
bool Installation::OpenRegister(XmlDocument& document) {
  if (hangar::OpenRegister(document, register_path_, true)) return true;
  Problem(InstallProblem::Kind::kRegisterUnreadable, register_path_);
  return false;
}

// What the copy will make and what it will overwrite, known before anything changes. A target
// whose folder leads out of res_mods\<version> (a linked folder) is refused here: the copy would
// write outside the game, where no uninstall may follow it.
bool Installation::PlanCopy(const XmlDocument& document) {
  copy_ = ListPackageCopy(files_folder_);
  const FileNameMap<std::string> later =
      insert_at_ > 0 ? FirstLaterListings(document, insert_at_) : FileNameMap<std::string>();
  for (const std::string& folder : copy_.folders) {
    const std::optional<std::string> path = layout_->ModsSubfolder(folder);
    if (!path) {
      Problem(InstallProblem::Kind::kTargetFolderOutside, JoinPath(mods_folder_, folder));
      return false;
    }
    if (!IsFolder(*path)) journal_.new_folders.push_back(folder);
    targets_[folder] = *path;
  }
  for (const std::string& file : copy_.files) {
    if (const auto covering = later.find(file); covering != later.end()) {
      if (!PlanCovered(file, covering->second)) return false;
      continue;
    }
    const std::optional<std::string> path = layout_->ModsFile(file);
    if (!path || IsFolder(*path)) {
      Problem(
          path ? InstallProblem::Kind::kTargetIsFolder : InstallProblem::Kind::kTargetFileOutside,
          JoinPath(mods_folder_, file));
      return false;
    }
    (PathExists(*path) ? journal_.overwritten_files : journal_.new_files).push_back(file);
    targets_[file] = *path;
  }
  picture_path_ = layout_->PicturePath(PictureFileName(request_.name)).value_or("");
  if (!picture_path_.empty() && !PathExists(picture_path_)) {
    journal_.picture = PictureFileName(request_.name);
  }
  return true;
}

// Kept first, so that an undo removes it with the rest.
bool Installation::KeepPackage() {
  if (journal_.package.empty()) return true;
  const std::optional<std::string> kept = layout_->KeptPackage(journal_.package);
  if (!kept || !files_.CreateFolders(layout_->PackagesFolder()) ||
      !files_.CopyFile(request_.package_path, *kept)) {
    WriteProblem(InstallProblem::Kind::kCannotKeepPackage, kept.value_or(layout_->PackagesFolder()),
                 FileSizeOf(request_.package_path));
    return false;
  }
  return true;
}

// The later record's copy stays in res_mods; the package's file goes under it, as that record's
// backup. A later record from before backups were kept has none to hold it.
bool Installation::PlanCovered(const std::string& file, const std::string& later_time) {
  covered_.insert(file);
  const std::optional<std::string> folder = layout_->BackupFolder(later_time);
  if (!folder || !IsFolder(*folder)) return true;
  if (!layout_->BackupFile(later_time, file) || !layout_->BackupFile(journal_.install_time, file)) {
    Problem(InstallProblem::Kind::kBackupFolderOutside, *folder);
    return false;
  }
  journal_.covered_files.push_back(
      {later_time, file, layout_->ExistingBackupFile(later_time, file).has_value()});
  return true;
}

// What the later record's backup held becomes this record's, and the package's file takes its
// place.
bool Installation::CoverFiles() {
  for (const CoveredFile& covered : journal_.covered_files) {
    const std::string later = *layout_->BackupFile(covered.later_install_time, covered.file);
    const std::string own = Backup(covered.file);
    if (covered.saved &&
        (!files_.CreateFolders(ParentFolder(own)) || !files_.MoveFile(later, own))) {
      WriteProblem(InstallProblem::Kind::kCannotBackUp, later, FileSizeOf(later));
      return false;
    }
    const std::string source = JoinPath(files_folder_, covered.file);
    if (!files_.CreateFolders(ParentFolder(later)) || !files_.CopyFile(source, later)) {
      WriteProblem(InstallProblem::Kind::kCannotCopy, later, FileSizeOf(source));
      return false;
    }
  }
  return true;
}

bool Installation::SaveOverwrittenFiles() {
  if (!files_.CreateFolders(backup_folder_)) {
    FolderProblem(backup_folder_);
    return false;
  }
  for (const std::string& file : journal_.overwritten_files) {
    if (!layout_->BackupFile(journal_.install_time, file)) {
      Problem(InstallProblem::Kind::kBackupFolderOutside, backup_folder_);
      return false;
    }
    if (!files_.CreateFolders(ParentFolder(Backup(file))) ||
        !files_.CopyFile(Mods(file), Backup(file))) {
      WriteProblem(InstallProblem::Kind::kCannotBackUp, Mods(file), FileSizeOf(Mods(file)));
      return false;
    }
  }
  return true;
}

// In each folder its files, then its sub-folders; game files of the same name are overwritten
// and all others are left alone.
bool Installation::CopyPackage() {
  for (const std::string& folder : journal_.new_folders) {
    if (!files_.CreateFolder(Mods(folder))) {
      FolderProblem(Mods(folder));
      return false;
    }
  }
  for (const std::string& file : copy_.files) {
    if (covered_.contains(file)) continue;
    const std::string source = JoinPath(files_folder_, file);
    if (!files_.PlaceFile(source, Mods(file))) {
      WriteProblem(InstallProblem::Kind::kCannotCopy, Mods(file), FileSizeOf(source));
      return false;
    }
  }
  return true;
}

// The copies and the backups reach the disk before the register names them: after a power cut
// the register never lists a file that is empty or lost, nor a backup that is. Runs beside the
// hashing, so it only answers: the problem is the caller's to record.
bool Installation::FlushCopies() {
  std::vector<std::string> paths;
  for (const std::string& file : copy_.files) {
    if (!covered_.contains(file)) paths.push_back(Mods(file));
  }
  for (const std::string& file : journal_.overwritten_files) paths.push_back(Backup(file));
  for (const CoveredFile& covered : journal_.covered_files) {
    paths.push_back(*layout_->BackupFile(covered.later_install_time, covered.file));
    if (covered.saved) paths.push_back(Backup(covered.file));
  }
  if (!journal_.package.empty()) paths.push_back(*layout_->KeptPackage(journal_.package));
  return files_.FlushToDisk(paths);
}

// Hashed from the package's own files, which nobody else writes to meanwhile.
std::optional<std::vector<FileHash>> Installation::HashPackage() {
  std::vector<std::string> sources;
  for (const std::string& file : copy_.files) sources.push_back(JoinPath(files_folder_, file));
  std::vector<std::optional<std::string>> sha256 = FilesSha256(sources);
  std::vector<FileHash> hashes;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!sha256[i]) {
      Problem(InstallProblem::Kind::kCannotReadFile, sources[i]);
      return std::nullopt;
    }
    hashes.push_back({copy_.files[i], std::move(*sha256[i])});
  }
  return hashes;
}

bool Installation::SaveHashes(const std::vector<FileHash>& hashes) {
  const std::string path = *layout_->HashesPath(journal_.install_time);
  const std::string text = HashesText(hashes);
  if (!files_.WriteFile(path, text)) {
    WriteProblem(InstallProblem::Kind::kCannotSaveHashes, path, text.size());
    return false;
  }
  return true;
}

// The flush waits on the disk and the hashing on the processors, so they run side by side.
bool Installation::HashAndFlush() {
  std::future<bool> flushed = std::async(std::launch::async, [this] { return FlushCopies(); });
  const std::optional<std::vector<FileHash>> hashes = HashPackage();
  const bool on_disk = flushed.get();
  if (!hashes) return false;
  if (!on_disk) {
    Problem(InstallProblem::Kind::kCannotFlush, request_.game_directory);
    return false;
  }
  return SaveHashes(*hashes);
}

// What was copied, not what the package's own list claims: an uninstall deletes what the record
// lists, and a list that names the game's files or another plug-in's, or leaves copies out, would
// delete the wrong files or leave these behind.
PluginRecord Installation::Record() {
  return {.install_time = journal_.install_time,
          .name = request_.name,
          .image = KeepPicture(),
          .version = request_.version,
          .author = request_.author,
          .files = copy_.files,
          .damage = ""};
}

// The record's image: the kept picture's path. A package without a picture keeps none, which is
// not a failure. A picture that cannot be kept (on Windows, a name with a character no file name
// may hold) is left out: the record then names no picture, so that the manager shows none rather
// than whatever may lie at that path.
std::string Installation::KeepPicture() {
  const std::string package_picture =
      FindEntryIgnoringCase(request_.unpack_folder, kPackagePictureFile);
  if (picture_path_.empty()) {
    Notice(PictureFileName(request_.name));
    return "";
  }
  if (!PathExists(package_picture) || files_.CopyFile(package_picture, picture_path_)) {
    return picture_path_;
  }
  Notice(picture_path_);
  return "";
}

bool Installation::DrawTime(const XmlDocument& document) {
  // A drawn time must not be one a switched-off plug-in keeps its package under: it takes that
  // time again when it is switched on.
  const std::optional<std::string> time = DrawUnusedInstallTime(
      document, *layout_, request_.install_time, [this](const std::string& drawn) {
        return drawn != request_.install_time && PackageKeptUnder(*layout_, drawn);
      });
  const std::optional<std::string> backup = time ? layout_->BackupFolder(*time) : std::nullopt;
  if (!backup) {
    Problem(InstallProblem::Kind::kBackupFolderOutside, layout_->BackupsFolder());
    return false;
  }
  journal_.install_time = *time;
  backup_folder_ = *backup;
  if (!request_.package_path.empty()) {
    journal_.package = KeptPackageName(*time, request_.package_path);
  }
  return true;
}

bool Installation::RecordPlugin(XmlDocument& document) {
  AppendRecord(document, Record());
  if (insert_at_ > 0) {
    document.MoveChild(kRegisterRoot, *document.ChildCount(kRegisterRoot), insert_at_);
  }
  const std::optional<std::string> bytes = document.ToBytes();
  if (!bytes || !files_.WriteFile(register_path_, *bytes)) {
    WriteProblem(InstallProblem::Kind::kCannotSaveRegister, register_path_,
                 bytes ? bytes->size() : 0);
    return false;
  }
  return true;
}

// Refuses what would send files outside the game or leave them without a record.
bool Installation::Prepare() {
  const std::string& game = request_.game_directory;
  if (!IsFolder(game)) {
    Problem(InstallProblem::Kind::kGameFolderMissing, game);
    return false;
  }
  // The version names folders under res_mods and res_zelt: "..\x" would send the copies, the
  // picture and the register outside the game.
  layout_ = GameLayout::Of(game, request_.game_version);
  if (!layout_) {
    Problem(InstallProblem::Kind::kVersionNotFolderName, request_.game_version);
    return false;
  }
  register_path_ = layout_->RegisterPath();
  mods_folder_ = layout_->ModsFolder();
  files_folder_ = FindEntryIgnoringCase(request_.unpack_folder, kPackageFilesFolder);
  return EnsureFolder(layout_->RegisterFolder());
}

// Every change after the journal is written is undone when a later one fails, and by the next
// program when this one is stopped.
bool Installation::Change(XmlDocument& document) {
  const std::string journal_path = layout_->JournalPath();
  const std::string journal = JournalText(journal_);
  if (!files_.WriteFile(journal_path, journal)) {
    WriteProblem(InstallProblem::Kind::kCannotWriteJournal, journal_path, journal.size());
    return false;
  }
  if (KeepPackage() && SaveOverwrittenFiles() && CoverFiles() && CopyPackage() && HashAndFlush() &&
      RecordPlugin(document)) {
    files_.RemoveFile(journal_path);
    return true;
  }
  if (!UndoInstall(*layout_, journal_, files_)) {
    Problem(InstallProblem::Kind::kUnfinishedUndo, journal_path);
  }
  return false;
}

InstallResult Installation::Run() {
  if (!Prepare()) return result_;
  // Held from the load to the save, the copy included: an uninstall of an earlier record of the
  // same package must not delete files (or the shared picture) that this record is about to list.
  const RegisterSession session(*layout_, wait_, files_);
  if (!session.Ready()) {
    Problem(
        {.kind = InstallProblem::Kind::kNotSettled, .settle = session.settle(), .layout = layout_});
    return result_;
  }
  XmlDocument document;
  if (!OpenRegister(document) || !DrawTime(document)) return result_;
  if (!request_.before_install_time.empty()) {
    insert_at_ = FindRecordPosition(document, request_.before_install_time).value_or(0);
  }
  // Made before the plan: a folder that does not exist yet cannot be told from one that leads out.
  if (!EnsureFolder(layout_->ZeltFolder())) return result_;
  if (!IsFolder(mods_folder_) && !CreateFolders(mods_folder_)) {
    FolderProblem(mods_folder_);
    return result_;
  }
  if (!PlanCopy(document)) return result_;
  if (Change(document)) {
    result_.install_time = journal_.install_time;
    result_.ok = !failed_;
  }
  return result_;
}

}  // namespace

InstallResult InstallPlugin(const InstallRequest& request, const LockWait& wait,
                            PluginFiles& files) {
  return Installation(request, wait, files).Run();
}

FileNameMap<std::string> FirstLaterListings(const XmlDocument& document, int position) {
  FileNameMap<std::string> later;
  const int count = document.ChildCount(kRegisterRoot).value_or(0);
  for (int i = position; i <= count; ++i) {
    const std::string time = document.GetAttribute(RecordPath(i), "InstallTime").value_or("");
    for (std::string& file : RecordFiles(document, i)) later.try_emplace(std::move(file), time);
  }
  return later;
}

std::string PictureFileName(const std::string& plugin_name) {
  std::string file_name = plugin_name;
  for (std::string_view separator : {"\\", "/", ":"}) {
    file_name = ReplaceAll(file_name, separator, "_");
  }
  return file_name + ".jpg";
}

std::string InstallerGameVersion(const Settings& settings) {
  const std::string stored = settings.ReadSetting(keys::kSectionSettings, keys::kGameVersion);
  // The version names folders under res_mods and res_zelt: a hand-edited ".." or "a\\b" must not
  // send the copies anywhere else.
  return IsPlainFolderName(stored) ? stored : std::string(kDefaultGameVersion);
}

}  // namespace hangar
