#include "plugins/install_engine.h"

#include <string_view>

#include "common/ansi_text.h"
#include "common/file_ops.h"
#include "common/native_path.h"
#include "common/random_number.h"
#include "common/setting_keys.h"
#include "common/settings.h"
#include "formats/package_info.h"
#include "formats/xml_document.h"
#include "plugins/plugin_register.h"
#include "plugins/register_lock.h"

namespace hangar {

namespace {

constexpr std::string_view kDefaultGameVersion = "0.9.19.0.2";
constexpr std::int64_t kLowestInstallTime = 100000;
constexpr std::int64_t kHighestInstallTime = 1215752191;

// One installation: the request and the problems met on the way.
class Installation {
 public:
  Installation(const InstallRequest& request, const LockWait& wait)
      : request_(request), wait_(wait) {}

  InstallResult Run();

 private:
  // A problem makes the installation fail; a notice only tells the user what was left out.
  void Problem(std::string_view utf8_sentence, std::string_view ansi_path);
  void Notice(std::string_view utf8_sentence, std::string_view ansi_path);
  bool EnsureFolder(const std::string& folder);
  bool OpenRegister(XmlDocument& document);
  void RecordPlugin(XmlDocument& document);
  void CopyTree(const std::string& source, const std::string& destination);
  void CopyFolder(const std::string& source, const std::string& target);
  std::string AppendRecord(XmlDocument& document);
  std::string KeepPicture();

  const InstallRequest& request_;
  const LockWait& wait_;
  std::string register_path_;
  InstallResult result_;
  bool failed_ = false;
};

void Installation::Problem(std::string_view utf8_sentence, std::string_view ansi_path) {
  Notice(utf8_sentence, ansi_path);
  failed_ = true;
}

void Installation::Notice(std::string_view utf8_sentence, std::string_view ansi_path) {
  result_.problems.push_back(std::string(utf8_sentence) + AnsiToUtf8(ansi_path));
}

// A folder that exists already is fine: only a folder that is missing afterwards is a problem.
bool Installation::EnsureFolder(const std::string& folder) {
  if (!PathExists(folder)) CreateFolder(folder);
  if (IsFolder(folder)) return true;
  Problem("无法创建文件夹：", folder);
  return false;
}

// Opened before anything is copied, so that a register that could never take the record
// leaves the game untouched.
bool Installation::OpenRegister(XmlDocument& document) {
  const bool opened =
      PathExists(register_path_) ? document.Load(register_path_) : document.Create(kRegisterRoot);
  // A root of another name would take no record, so such a file counts as unreadable.
  if (opened && document.ChildCount(kRegisterRoot)) return true;
  Problem("无法读取插件记录文件：", register_path_);
  return false;
}

// Only the sub-folders of the source are copied; files lying directly in it are not.
void Installation::CopyTree(const std::string& source, const std::string& destination) {
  for (const FolderEntry& entry : ListFolder(source)) {
    if (entry.is_folder) {
      CopyFolder(JoinPath(source, entry.name), JoinPath(destination, entry.name));
    }
  }
}

// Files first, then sub-folders, each in the file system's order; game files of the same name
// are overwritten and all others are left alone.
void Installation::CopyFolder(const std::string& source, const std::string& target) {
  if (!EnsureFolder(target)) return;
  const std::vector<FolderEntry> entries = ListFolder(source);
  for (const FolderEntry& entry : entries) {
    if (entry.is_folder) continue;
    const std::string to = JoinPath(target, entry.name);
    if (!CopyFileOverwrite(JoinPath(source, entry.name), to)) Problem("无法复制文件：", to);
  }
  for (const FolderEntry& entry : entries) {
    if (entry.is_folder) CopyFolder(JoinPath(source, entry.name), JoinPath(target, entry.name));
  }
}

std::string Installation::AppendRecord(XmlDocument& document) {
  const std::string install_time =
      std::to_string(RandomInRange(kLowestInstallTime, kHighestInstallTime));
  document.AddChild(kRegisterRoot, "Package", "");
  const int position = *document.ChildCount(kRegisterRoot);
  const std::string record = RecordPath(position);
  document.SetAttribute(record, "InstallTime", install_time);
  document.AddChild(record, "Name", request_.name);
  document.AddChild(record, "image", KeepPicture());
  document.AddChild(record, "Version", request_.version);
  document.AddChild(record, "Author", request_.author);
  document.AddChild(record, "FileList", "");
  const std::vector<std::string> names =
      ReadPackageFileList(FindEntryIgnoringCase(request_.unpack_folder, kPackageInfoFile));
  for (std::size_t i = 0; i < names.size(); ++i) {
    document.AddChild(RecordFileListPath(position), "File", "");
    document.SetAttribute(RecordFilePath(position, static_cast<int>(i + 1)), "Name", names[i]);
  }
  return install_time;
}

// The record's image: the kept picture's path. A package without a picture keeps none, which is
// not a failure. A picture that cannot be kept (on Windows, a name with a character no file name
// may hold) is left out: the record then names no picture, so that the manager shows none rather
// than whatever may lie at that path.
std::string Installation::KeepPicture() {
  const std::string folder = PictureFolder(request_.game_directory, request_.game_version);
  const std::string picture_path = folder + "\\" + PictureFileName(request_.name);
  if (!PathExists(folder)) CreateFolder(folder);
  const std::string package_picture =
      FindEntryIgnoringCase(request_.unpack_folder, kPackagePictureFile);
  if (!PathExists(package_picture) || CopyFileOverwrite(package_picture, picture_path)) {
    return picture_path;
  }
  Notice("无法保存插件图片，插件将不显示图片：", picture_path);
  return "";
}

InstallResult Installation::Run() {
  const std::string& game = request_.game_directory;
  if (!IsFolder(game)) {
    Problem("游戏目录不存在：", game);
    return result_;
  }
  // The version names folders under res_mods and res_zelt: "..\x" would send the copies, the
  // picture and the register outside the game.
  if (!IsPlainFolderName(request_.game_version)) {
    Problem("游戏版本不是一个文件夹名：", request_.game_version);
    return result_;
  }
  register_path_ = RegisterPath(game, request_.game_version);
  if (!EnsureFolder(RegisterFolder(game))) return result_;
  // Held from the load to the save, the copy included: an uninstall of an earlier record of the
  // same package must not delete files (or the shared picture) that this record is about to list.
  const RegisterLock lock(game, wait_);
  if (lock.Busy()) {
    Problem("插件记录文件正被其他程序使用，请稍后再试：", register_path_);
    return result_;
  }
  if (!lock.Held()) {
    Problem("无法锁定插件记录文件：", register_path_);
    return result_;
  }
  XmlDocument document;
  if (!OpenRegister(document)) return result_;
  const std::string mods_folder = ModsFolder(game, request_.game_version);
  if (IsFolder(mods_folder) || CreateFolders(mods_folder)) {
    CopyTree(FindEntryIgnoringCase(request_.unpack_folder, kPackageFilesFolder), mods_folder);
  } else {
    Problem("无法创建文件夹：", mods_folder);
  }
  RecordPlugin(document);
  result_.ok = !failed_;
  return result_;
}

void Installation::RecordPlugin(XmlDocument& document) {
  const std::string install_time = AppendRecord(document);
  if (!document.Save(register_path_)) {
    Problem("无法保存插件记录文件：", register_path_);
    return;
  }
  result_.install_time = install_time;
}

}  // namespace

InstallResult InstallPlugin(const InstallRequest& request, const LockWait& wait) {
  return Installation(request, wait).Run();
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
