/*
 * Checks the program and suffix, writes, clears or restores the association through the
 * FileAssociation port, and reports the result through the dialogs. A true result means that a
 * program was associated, not merely that the step succeeded; the first start relies on this
 * difference.
 */
#include "manager/settings/association_repair.h"

#include "config/setting_keys.h"
#include "downloader/package_suffixes.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"

namespace hangar {

namespace {

// Pairs of caption and pattern, each item ended by "|".
constexpr std::string_view kProgramFilter = "应用程序(*.exe)|*.exe|所有文件(*.*)|*.*|";
constexpr std::string_view kWriteFailed = "关联失败!如果系统是Win7,请以管理员身份重新运行后再关联";

}  // namespace

AssociationRepair::AssociationRepair(Settings& settings, Dialogs& dialogs,
                                     FileAssociation& association)
    : settings_(settings), dialogs_(dialogs), association_(association) {}

bool AssociationRepair::RepairAssociation(std::string_view program, std::string_view suffix) {
  if (suffix.empty()) {
    dialogs_.ShowMessage(Ansi("后缀不能为空"));
    return false;
  }
  // The question comes up only for a program that is not there; answering no leaves the
  // association untouched.
  if (!PathExists(program) &&
      !dialogs_.AskYesNoWarning(Ansi("关联程序为空!  继续关联吗(删除此后缀的关联)?"))) {
    return false;
  }
  return WriteAssociation(program, suffix);
}

bool AssociationRepair::WriteAssociation(std::string_view program, std::string_view suffix) {
  // Looked up once, so that the operation, the message and the result agree.
  const bool exists = PathExists(program);
  if (!(exists ? association_.Write(program, suffix) : association_.Clear(suffix))) {
    dialogs_.ShowWarning(Ansi(kWriteFailed));
    return false;
  }
  dialogs_.ShowMessage(exists ? Ansi("关联 ") + std::string(suffix) + Ansi(" 文件成功,请重启或注销")
                              : Ansi("删除关联成功,请重启或注销"));
  // False after a successful clearing as well, since no program is associated then.
  return exists;
}

void AssociationRepair::RestoreAssociation(std::string_view suffix) {
  if (suffix.empty()) {
    dialogs_.ShowMessage(Ansi("你玩儿我的吧, 后缀都不填."));
  } else if (association_.Restore(suffix)) {
    dialogs_.ShowMessage(Ansi("恢复 ") + std::string(suffix) + Ansi(" 关联成功!"));
  } else {
    dialogs_.ShowWarning(Ansi("恢复关联失败! 如果系统是Win7,请以管理员身份重新运行后再关联"));
  }
}

std::string AssociationRepair::BrowseForProgram() {
  if (std::optional<std::string> chosen = dialogs_.ChooseFile(Ansi(kProgramFilter))) {
    last_chosen_ = *chosen;
  }
  return last_chosen_;
}

void AssociationRepair::RepairOnFirstStart(std::string_view program, std::string_view suffix) {
  if (IsTrueSetting(settings_.ReadSetting(keys::kSectionSettings, keys::kFirstRun, Ansi("假")))) {
    return;
  }
  // The download suffix is written only after the first association was; a refusal, a clearing or
  // a failure skips it.
  if (RepairAssociation(program, suffix) && !association_.Write(program, kDownloadSuffix)) {
    dialogs_.ShowWarning(Ansi(kWriteFailed));
  }
  // Reached after a refusal or a failure too, so the question is not repeated at each start.
  settings_.WriteSetting(keys::kSectionSettings, keys::kFirstRun, Ansi("真"));
}

}  // namespace hangar
