/*
 * Words an InstallProblem for the player in UTF-8: a fixed Chinese lead-in picked by kind, then
 * the path converted from ANSI, then a note on the cause. A change left half-done goes another
 * way, through SettleProblemText, because its text depends on the settle result and the layout
 * rather than on `path`.
 */
#include "plugins/install_problem.h"

#include <string_view>

#include "common/ansi_text.h"
#include "platform/code_page.h"

namespace hangar {

namespace {

// The words before the path.
std::string_view Sentence(InstallProblem::Kind kind) {
  using Kind = InstallProblem::Kind;
  switch (kind) {
    case Kind::kGameFolderMissing:
      return "游戏目录不存在：";
    case Kind::kVersionNotFolderName:
      return "游戏版本不是一个文件夹名：";
    // InstallProblemText answers this kind before it asks for a sentence, so the empty text is
    // never shown.
    case Kind::kNotSettled:
      return "";
    case Kind::kRegisterUnreadable:
      return "无法读取插件记录文件：";
    case Kind::kCannotCreateFolder:
      return "无法创建文件夹：";
    case Kind::kBackupFolderOutside:
      return "备份文件夹通向游戏文件夹之外：";
    case Kind::kTargetFolderOutside:
      return "目标文件夹通向游戏文件夹之外，未做任何改动：";
    case Kind::kTargetFileOutside:
      return "目标文件通向游戏文件夹之外，未做任何改动：";
    case Kind::kTargetIsFolder:
      return "目标位置是一个文件夹，未做任何改动：";
    case Kind::kCannotWriteJournal:
      return "无法写入安装日志：";
    case Kind::kCannotBackUp:
      return "无法备份将被覆盖的文件：";
    case Kind::kCannotCopy:
      return "无法复制文件：";
    case Kind::kCannotReadFile:
      return "无法读取文件：";
    case Kind::kCannotSaveHashes:
      return "无法保存文件校验值：";
    case Kind::kCannotFlush:
      return "无法把复制的文件写入磁盘：";
    case Kind::kCannotKeepPackage:
      return "无法保留插件包，以便日后停用和启用：";
    case Kind::kCannotSaveRegister:
      return "无法保存插件记录文件：";
    case Kind::kUnfinishedUndo:
      // Without `Kind::` this is a text constant, not the enumerator: a scoped enum keeps its
      // names out of plain lookup.
      return kUnfinishedUndo;
    case Kind::kPictureLeftOut:
      return "无法保存插件图片，插件将不显示图片：";
  }
  return "";
}

}  // namespace

std::string InstallProblemText(const InstallProblem& problem) {
  if (problem.kind == InstallProblem::Kind::kNotSettled) {
    // SettleProblemText takes its paths from the layout, so a problem without one gives an empty
    // text.
    return problem.layout ? SettleProblemText(problem.settle, *problem.layout) : "";
  }
  return std::string(Sentence(problem.kind)) + AnsiToUtf8(problem.path) +
         WriteFailureNote(problem.cause);
}

}  // namespace hangar
