/*
 * Holds the wording of migration problems fixed: a table pairs each MigrationProblem with the full
 * sentence expected from MigrationProblemText, and one loop checks the pairs. Non-ASCII names and
 * paths go in through Ansi while the expected sentences are plain literals, so the text must come
 * back in the literals' encoding.
 */
#include "plugins/migration_problem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/code_page.h"
#include "support/game_layout_of.h"

namespace hangar {
namespace {

// What the player reads for each problem, pinned once: the other tests compare problems.
TEST(MigrationProblemTextTest, SaysEachProblemInItsOwnWords) {
  using Kind = MigrationProblem::Kind;
  const std::string path = Ansi("游戏\\甲.txt");
  // Fields a row leaves out keep their defaults, and the sentence shows it: kCannotCreateFolder
  // with kDiskFull ends in a bracketed reason, while kCannotCopy without a failure ends at the
  // path. The kNotSettled row gives no path, so the register's path in its sentence has to come
  // from the layout.
  const struct {
    MigrationProblem problem;
    const char* text;
  } cases[] = {
      {{Kind::kVersionNotFolderName, "a\\b"}, "游戏版本不是一个文件夹名：a\\b"},
      {{.kind = Kind::kNotSettled,
        .settle = SettleResult::kLockFailed,
        .layout = LayoutOf(Ansi("游戏"), "V")},
       "无法锁定插件记录文件：游戏\\res_zelt\\V.xml"},
      {{Kind::kRegisterUnreadable, path}, "无法读取插件记录文件：游戏\\甲.txt"},
      {{Kind::kCannotCreateFolder, path, WriteFailure::kDiskFull},
       "无法创建文件夹：游戏\\甲.txt（磁盘已满）"},
      {{Kind::kInvalidInstallTime, Ansi("坦克插件")},
       "插件记录的安装时间无效，未做任何改动：坦克插件"},
      {{Kind::kBackupFolderOutside, path}, "备份文件夹通向游戏文件夹之外：游戏\\甲.txt"},
      {{Kind::kTargetFolderOutside, path},
       "目标文件夹通向游戏文件夹之外，未做任何改动：游戏\\甲.txt"},
      {{Kind::kTargetIsFolder, path}, "目标位置是一个文件夹，未做任何改动：游戏\\甲.txt"},
      {{Kind::kCannotWriteJournal, path, WriteFailure::kDiskFull},
       "无法写入迁移日志：游戏\\甲.txt（磁盘已满）"},
      {{Kind::kCannotBackUp, path, WriteFailure::kFileInUse},
       "无法备份将被覆盖的文件：游戏\\甲.txt（文件可能正被游戏或其他程序使用，或为只读）"},
      {{Kind::kCannotCopy, path}, "无法复制文件：游戏\\甲.txt"},
      {{Kind::kCannotSaveRegister, path}, "无法保存插件记录文件：游戏\\甲.txt"},
      {{Kind::kUnfinishedUndo, path},
       "未能完全撤销：有文件可能正被游戏或其他程序使用，请关闭游戏后重试，下次打开时将继续撤销："
       "游戏\\甲.txt"},
      {{Kind::kOldFileNotRestored, path}, "无法恢复旧版本被覆盖的文件：游戏\\甲.txt"},
      {{Kind::kOldFileNotRemoved, path}, "无法删除旧版本中的文件：游戏\\甲.txt"},
      {{Kind::kJournalNotRemoved, path}, "无法删除迁移日志：游戏\\甲.txt"},
  };
  std::set<std::string> seen;
  for (const auto& c : cases) {
    EXPECT_EQ(MigrationProblemText(c.problem), c.text);
    // insert reports false for a sentence already in the set, so two rows expecting the same words
    // fail here.
    EXPECT_TRUE(seen.insert(c.text).second) << c.text;
  }
}

}  // namespace
}  // namespace hangar
