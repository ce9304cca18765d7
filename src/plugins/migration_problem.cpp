/*
 * Turns one problem of a move into the text the player reads: a fixed opening chosen by its kind,
 * then the path, then a note on why the write failed. A change left half-done takes another way,
 * its text coming whole from SettleProblemText for the version in `layout`. No files are touched
 * and no state is kept.
 */
#include "plugins/migration_problem.h"

#include <string_view>

#include "common/ansi_text.h"
#include "platform/code_page.h"

namespace hangar {

namespace {

// The words before the path.
std::string_view Sentence(MigrationProblem::Kind kind) {
  using Kind = MigrationProblem::Kind;
  // There is no default label, so a compiler that warns of unhandled enumerators can point here
  // when a kind is added.
  switch (kind) {
    case Kind::kVersionNotFolderName:
      return "游戏版本不是一个文件夹名：";
    case Kind::kNotSettled:
      return "";
    case Kind::kRegisterUnreadable:
      return "无法读取插件记录文件：";
    case Kind::kCannotCreateFolder:
      return "无法创建文件夹：";
    case Kind::kInvalidInstallTime:
      return "插件记录的安装时间无效，未做任何改动：";
    case Kind::kBackupFolderOutside:
      return "备份文件夹通向游戏文件夹之外：";
    case Kind::kTargetFolderOutside:
      return "目标文件夹通向游戏文件夹之外，未做任何改动：";
    case Kind::kTargetIsFolder:
      return "目标位置是一个文件夹，未做任何改动：";
    case Kind::kCannotWriteJournal:
      return "无法写入迁移日志：";
    case Kind::kCannotBackUp:
      return "无法备份将被覆盖的文件：";
    case Kind::kCannotCopy:
      return "无法复制文件：";
    case Kind::kCannotSaveRegister:
      return "无法保存插件记录文件：";
    case Kind::kUnfinishedUndo:
      return kUnfinishedUndo;
    case Kind::kOldFileNotRestored:
      return "无法恢复旧版本被覆盖的文件：";
    case Kind::kOldFileNotRemoved:
      return "无法删除旧版本中的文件：";
    case Kind::kJournalNotRemoved:
      return "无法删除迁移日志：";
  }
  return "";
}

}  // namespace

std::string MigrationProblemText(const MigrationProblem& problem) {
  if (problem.kind == MigrationProblem::Kind::kNotSettled) {
    return problem.layout ? SettleProblemText(problem.settle, *problem.layout) : "";
  }
  // The path is ANSI while the sentence is UTF-8, so it is converted before they are joined.
  return std::string(Sentence(problem.kind)) + AnsiToUtf8(problem.path) +
         WriteFailureNote(problem.cause);
}

}  // namespace hangar
