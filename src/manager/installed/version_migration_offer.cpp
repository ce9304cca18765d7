/*
 * Offers to move plug-ins from the old game version to the new one and reports the result. It
 * leaves silently when there is no game path, no old layout or no record, and moves nothing before
 * a Yes. Problems are listed under the success message as well as under the failure warning.
 */
#include "manager/installed/version_migration_offer.h"

#include <string>

#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "plugins/version_migration.h"

namespace hangar {

namespace {

// ANSI: each problem on a line of its own.
std::string ProblemLines(const MigrationResult& result) {
  // Each problem brings its own leading line break, so two problems give "\nA\nB" and none gives
  // "", leaving the caller's sentence unchanged.
  std::string lines;
  for (const MigrationProblem& problem : result.problems) {
    lines += "\n" + Utf8ToAnsi(MigrationProblemText(problem));
  }
  return lines;
}

}  // namespace

bool OfferMigration(const Settings& settings, Dialogs& dialogs, const GameVersionChange& change,
                    const LockWait& wait) {
  const std::string game = settings.ReadSetting(keys::kSectionSettings, keys::kGamePath);
  const std::optional<GameLayout> old_layout = GameLayout::Of(game, change.from);
  // Must precede RecordCount, which dereferences the layout.
  if (game.empty() || !old_layout) return false;
  const int count = RecordCount(*old_layout);
  if (count == 0) return false;
  // With 3 records and a `change.to` of "2.0", the question names 2.0 first and then 3 plug-ins.
  const std::string question = Ansi("游戏版本已更新为 ") + change.to + Ansi("，是否将 ") +
                               std::to_string(count) + Ansi(" 个插件迁移到新版本？");
  if (!dialogs.AskYesNo(question)) return false;
  const MigrationResult result = MigratePlugins(game, change.from, change.to, wait);
  if (result.ok) {
    std::string message =
        Ansi("已将 ") + std::to_string(result.moved) + Ansi(" 个插件迁移到 ") + change.to;
    // The move stands; what of the old version could not be cleared is named.
    message += ProblemLines(result);
    dialogs.ShowMessage(message);
    return true;
  }
  std::string message = Ansi("插件迁移失败，两个版本都保持原样：");
  message += ProblemLines(result);
  dialogs.ShowWarning(message);
  // False tells the caller that no list needs rebuilding, just as a No does.
  return false;
}

}  // namespace hangar
