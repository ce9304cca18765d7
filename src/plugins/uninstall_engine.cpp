#include "plugins/uninstall_engine.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ansi_text.h"
#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "plugins/disabled_list.h"
#include "plugins/file_name_set.h"
#include "plugins/kept_packages.h"
#include "plugins/plugin_register.h"
#include "plugins/register_session.h"

namespace hangar {

namespace {

// Works out what becomes of each file of the record at `position`, so that res_mods ends as if
// the remaining records had been installed alone, in their order, over the game's own files.
// Records installed before backups existed have no backup folder: their files stay while another
// record lists them and go otherwise. A name that the layout refuses is left alone.
class UninstallPlanner {
 public:
  UninstallPlanner(const XmlDocument& document, int position, const GameLayout& layout,
                   std::string install_time)
      : document_(document),
        position_(position),
        layout_(layout),
        install_time_(std::move(install_time)),
        backup_(layout.BackupFolder(install_time_)),
        has_backups_(backup_ && IsFolder(*backup_)) {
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
      if (!layout_.ModsFile(name)) {
        ++result.files_skipped;
      } else if (const auto later = later_.find(name); later != later_.end()) {
        ++result.files_kept;
        AddHandDown(name, later->second, steps);
      } else if (Saved(name)) {
        steps.push_back({UninstallStep::Action::kRestore, name, ""});
      } else if (!has_backups_ && earlier_.contains(name)) {
        ++result.files_kept;
      } else {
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
    const std::optional<std::string> later_backup = layout_.BackupFolder(later_time);
    if (!has_backups_ || !later_backup || !IsFolder(*later_backup)) return;
    steps.push_back({Saved(name) ? UninstallStep::Action::kHandDown : UninstallStep::Action::kDrop,
                     name, later_time});
  }

  // True when the record's install saved the file it overwrote.
  bool Saved(const std::string& name) const {
    return has_backups_ && layout_.ExistingBackupFile(install_time_, name);
  }

  const XmlDocument& document_;
  const int position_;
  const GameLayout& layout_;
  const std::string install_time_;
  const std::optional<std::string> backup_;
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

// The file name of the record's picture when the uninstall is to delete it: only the installer's
// own copy in res_zelt\<version>, and only when no other record shows it. Any other path in a
// hand-edited or hostile register is left alone.
std::string PictureToDelete(const XmlDocument& document, int position, const GameLayout& layout) {
  const std::optional<std::string> image = document.GetText(RecordPath(position) + "/image");
  if (!image || !layout.KeptPicture(*image)) return "";
  const int count = *document.ChildCount(kRegisterRoot);
  if (PictureSharedWithOtherRecord(document, count, position, *image)) return "";
  // A switched-off plug-in shows it too; a list that cannot be read may.
  const std::optional<std::vector<DisabledPlugin>> disabled =
      ReadDisabledPlugins(layout.DisabledListPath());
  if (!disabled || std::any_of(disabled->begin(), disabled->end(), [&](const DisabledPlugin& p) {
        return EqualsIgnoringCase(p.image, *image);
      })) {
    return "";
  }
  return image->substr(layout.ZeltFolder().size() + 1);
}

// Which file could not be put back or removed, why, and whether the uninstall was taken back.
std::string StepFailureText(const StepFailure& failure) {
  const char* what = "";
  switch (failure.kind) {
    case StepFailure::Kind::kRestore:
      what = "无法恢复被覆盖的文件";
      break;
    case StepFailure::Kind::kDelete:
      what = "无法删除文件";
      break;
    case StepFailure::Kind::kHandDown:
      what = "无法移交被覆盖文件的备份";
      break;
    case StepFailure::Kind::kUnsafe:
      what = "不安全的路径";
      break;
  }
  const std::string why = failure.kind == StepFailure::Kind::kUnsafe
                              ? "（路径通向游戏文件夹之外）"
                              : WriteFailureNote(failure.cause);
  const char* outcome = failure.taken_back ? "，卸载已撤销，插件保持原样："
                                           : "，卸载未能撤销，下次打开时将继续卸载或撤销：";
  return what + why + outcome + AnsiToUtf8(failure.path);
}

// Loads the register and finds the record; a status when that cannot be done.
std::optional<UninstallStatus> LoadRecord(XmlDocument& document, const std::string& register_path,
                                          std::string_view install_time, int& position) {
  if (!OpenRegister(document, register_path, false)) return UninstallStatus::kRegisterUnreadable;
  const std::optional<int> count = document.ChildCount(kRegisterRoot);
  if (*count == 0) return UninstallStatus::kNoRecords;
  const std::optional<int> found = FindRecordPosition(document, install_time);
  if (!found) return UninstallStatus::kNotFound;
  position = *found;
  return std::nullopt;
}

}  // namespace

namespace {

// Both uninstalls; `keep` is null for the plain one.
UninstallResult Uninstall(const GameLayout& layout, std::string_view install_time,
                          const std::function<bool(const PluginRecord&)>* keep,
                          const LockWait& wait, PluginFiles& files) {
  UninstallResult result;
  if (!PathExists(layout.RegisterPath())) {
    result.status = UninstallStatus::kRegisterMissing;
    return result;
  }
  // Held from the load to the save, so that an installation at the same moment loses nothing.
  const RegisterSession session(layout, wait, files);
  if (!session.Ready()) {
    result.settle = session.settle();
    result.status = result.settle == SettleResult::kBusy         ? UninstallStatus::kRegisterBusy
                    : result.settle == SettleResult::kLockFailed ? UninstallStatus::kLockFailed
                                                                 : UninstallStatus::kInterrupted;
    return result;
  }
  XmlDocument document;
  int position = 0;
  if (const auto failed = LoadRecord(document, layout.RegisterPath(), install_time, position)) {
    result.status = *failed;
    return result;
  }
  // The time names the record in the journal, and its backups: a journal with another would be
  // refused by the next program, which could then neither finish nor take back the uninstall.
  if (!IsInstallTime(install_time)) {
    result.status = UninstallStatus::kInvalidTime;
    return result;
  }
  ChangeJournal journal;
  journal.kind = ChangeJournal::Kind::kUninstall;
  journal.install_time = install_time;
  journal.steps = UninstallPlanner(document, position, layout, journal.install_time).Plan(result);
  if (!keep) {
    journal.picture = PictureToDelete(document, position, layout);
    journal.package = KeptPackageOf(layout, install_time);
  } else if (!(*keep)(ReadRecord(document, position))) {
    result.status = UninstallStatus::kNotKept;
    return result;
  }
  // Written before the first change: a program stopped half-way is finished by the next one. A
  // register from before such files were kept has no folder for it yet.
  if (!IsFolder(layout.ZeltFolder())) CreateFolder(layout.ZeltFolder());
  if (!files.WriteFile(layout.JournalPath(), JournalText(journal))) {
    result.status = UninstallStatus::kJournalFailed;
    return result;
  }
  UninstallEnd end = FinishUninstall(document, position, layout, journal, files);
  result.failure = std::move(end.failure);
  result.taken_back = end.taken_back;
  switch (end.status) {
    case UninstallEnd::Status::kRemoved:
      result.status = UninstallStatus::kRemoved;
      result.files_deleted = end.counts.deleted;
      result.files_restored = end.counts.restored;
      break;
    case UninstallEnd::Status::kStepFailed:
      result.status = UninstallStatus::kStepFailed;
      break;
    case UninstallEnd::Status::kSaveFailed:
      result.status = UninstallStatus::kSaveFailed;
      break;
  }
  return result;
}

}  // namespace

UninstallResult UninstallPlugin(const GameLayout& layout, std::string_view install_time,
                                const LockWait& wait, PluginFiles& files) {
  return Uninstall(layout, install_time, nullptr, wait, files);
}

UninstallResult SwitchOffPlugin(const GameLayout& layout, std::string_view install_time,
                                const std::function<bool(const PluginRecord&)>& keep,
                                const LockWait& wait, PluginFiles& files) {
  return Uninstall(layout, install_time, &keep, wait, files);
}

std::string UninstallProblemText(const UninstallResult& result, const GameLayout& layout,
                                 std::string_view install_time) {
  const std::string register_path = AnsiToUtf8(layout.RegisterPath());
  switch (result.status) {
    case UninstallStatus::kRemoved:
      return "";
    case UninstallStatus::kRegisterMissing:
      return "插件记录文件不存在：" + register_path;
    case UninstallStatus::kRegisterUnreadable:
      return "插件记录文件无法读取：" + register_path;
    case UninstallStatus::kNoRecords:
      return "插件记录文件没有记录：" + register_path;
    case UninstallStatus::kNotFound:
      return "没有 InstallTime 为 " + AnsiToUtf8(install_time) + " 的插件记录";
    case UninstallStatus::kInvalidTime:
      return "插件记录的 InstallTime 无效（" + AnsiToUtf8(install_time) +
             "），为免误删文件，未做任何改动：" + register_path;
    case UninstallStatus::kRegisterBusy:
      return "插件记录文件正被其他程序使用，请稍后再试：" + register_path;
    case UninstallStatus::kLockFailed:
      return "无法锁定插件记录文件：" + register_path;
    case UninstallStatus::kInterrupted:
      return SettleProblemText(result.settle, layout);
    case UninstallStatus::kJournalFailed:
      return "无法写入卸载日志，未做任何改动：" + AnsiToUtf8(layout.JournalPath());
    case UninstallStatus::kStepFailed:
      return StepFailureText(*result.failure);
    case UninstallStatus::kNotKept:
      return "无法保存已停用插件列表，未做任何改动：" + AnsiToUtf8(layout.DisabledListPath());
    case UninstallStatus::kSaveFailed:
      return (result.taken_back
                  ? "无法保存插件记录文件，卸载已撤销，插件保持原样："
                  : "无法保存插件记录文件，卸载未能撤销，下次打开时将继续卸载或撤销：") +
             register_path;
  }
  return "";
}

}  // namespace hangar
