/*
 * Runs one InstallProblem of each listed kind through InstallProblemText and compares the result
 * with the exact sentence. Paths go in through Ansi while the expected sentences are plain
 * literals, so the function has to convert the path before joining it to its wording. Each
 * sentence is also collected in a set, which keeps two kinds from sharing one text.
 */
#include "plugins/install_problem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/code_page.h"
#include "support/game_layout_of.h"

namespace hangar {
namespace {

// What the player reads for each problem, pinned once: the other tests compare problems.
TEST(InstallProblemTextTest, SaysEachProblemInItsOwnWords) {
  using Kind = InstallProblem::Kind;
  const std::string path = Ansi("游戏\\甲.txt");
  // A WriteFailure, where given, adds its reason in brackets after the path. The kNotSettled case
  // carries no path: game folder 游戏 and version V in its layout give 游戏\res_zelt\V.xml.
  const struct {
    InstallProblem problem;
    const char* text;
  } cases[] = {
      {{Kind::kGameFolderMissing, Ansi("游戏")}, "游戏目录不存在：游戏"},
      {{Kind::kVersionNotFolderName, "..\\x"}, "游戏版本不是一个文件夹名：..\\x"},
      {{.kind = Kind::kNotSettled,
        .settle = SettleResult::kBusy,
        .layout = LayoutOf(Ansi("游戏"), "V")},
       "插件记录文件正被其他程序使用，请稍后再试：游戏\\res_zelt\\V.xml"},
      {{Kind::kRegisterUnreadable, path}, "无法读取插件记录文件：游戏\\甲.txt"},
      {{Kind::kCannotCreateFolder, path, WriteFailure::kDiskFull},
       "无法创建文件夹：游戏\\甲.txt（磁盘已满）"},
      {{Kind::kBackupFolderOutside, path}, "备份文件夹通向游戏文件夹之外：游戏\\甲.txt"},
      {{Kind::kTargetFolderOutside, path},
       "目标文件夹通向游戏文件夹之外，未做任何改动：游戏\\甲.txt"},
      {{Kind::kTargetFileOutside, path}, "目标文件通向游戏文件夹之外，未做任何改动：游戏\\甲.txt"},
      {{Kind::kTargetIsFolder, path}, "目标位置是一个文件夹，未做任何改动：游戏\\甲.txt"},
      {{Kind::kCannotWriteJournal, path}, "无法写入安装日志：游戏\\甲.txt"},
      {{Kind::kCannotBackUp, path, WriteFailure::kFileInUse},
       "无法备份将被覆盖的文件：游戏\\甲.txt（文件可能正被游戏或其他程序使用，或为只读）"},
      {{Kind::kCannotCopy, path, WriteFailure::kDiskFull},
       "无法复制文件：游戏\\甲.txt（磁盘已满）"},
      {{Kind::kCannotReadFile, path}, "无法读取文件：游戏\\甲.txt"},
      {{Kind::kCannotSaveHashes, path}, "无法保存文件校验值：游戏\\甲.txt"},
      {{Kind::kCannotFlush, path}, "无法把复制的文件写入磁盘：游戏\\甲.txt"},
      {{Kind::kCannotKeepPackage, path}, "无法保留插件包，以便日后停用和启用：游戏\\甲.txt"},
      {{Kind::kCannotSaveRegister, path}, "无法保存插件记录文件：游戏\\甲.txt"},
      {{Kind::kUnfinishedUndo, path},
       "未能完全撤销：有文件可能正被游戏或其他程序使用，请关闭游戏后重试，下次打开时将继续撤销："
       "游戏\\甲.txt"},
      {{Kind::kPictureLeftOut, path}, "无法保存插件图片，插件将不显示图片：游戏\\甲.txt"},
  };
  // Most cases share the same path, so only their wording can keep them apart here.
  std::set<std::string> seen;
  for (const auto& c : cases) {
    EXPECT_EQ(InstallProblemText(c.problem), c.text);
    EXPECT_TRUE(seen.insert(c.text).second) << c.text;
  }
}

}  // namespace
}  // namespace hangar
