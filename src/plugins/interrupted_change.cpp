#include "plugins/interrupted_change.h"

#include <optional>
#include <string>

#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "plugins/change_journal.h"
#include "plugins/journal_replay.h"
#include "plugins/migration_replay.h"
#include "plugins/plugin_register.h"

namespace hangar {

namespace {

// The position of the journal's record; 0 when the register holds none of that time (a missing
// register holds none); nothing when the register cannot be read.
std::optional<int> RecordPosition(XmlDocument& document, const std::string& register_path,
                                  const std::string& install_time) {
  if (!PathExists(register_path)) return 0;
  if (!OpenRegister(document, register_path, false)) return std::nullopt;
  return FindRecordPosition(document, install_time).value_or(0);
}

}  // namespace

SettleResult FinishInterruptedChange(const GameLayout& layout, PluginFiles& files) {
  const std::string journal_path = layout.JournalPath();
  if (!PathExists(journal_path)) return SettleResult::kSettled;
  const std::string text = ReadWholeFile(journal_path).value_or("");
  const std::optional<ChangeJournal> journal = ParseJournal(text);
  if (!journal) {
    const std::optional<MigrationJournal> move = ParseMigrationJournal(text);
    return move ? SettleMigration(layout, *move, files) : SettleResult::kJournalDamaged;
  }
  XmlDocument document;
  const std::optional<int> position =
      RecordPosition(document, layout.RegisterPath(), journal->install_time);
  if (!position) return SettleResult::kRegisterUnreadable;
  const bool install = journal->kind == ChangeJournal::Kind::kInstall;
  if (install && *position == 0) {
    UndoInstall(layout, *journal, files);
  } else if (install) {
    files.RemoveFile(journal_path);
  } else if (*position == 0) {
    CommitUninstall(layout, *journal, files);
  } else {
    // An uninstall that cannot be carried through is taken back whole: the record stays, and the
    // player sees the plug-in still there.
    FinishUninstall(document, *position, layout, *journal, files);
  }
  // A journal left in place holds what a file in use kept from being finished: nothing else may
  // change until it is, or the next change's journal would take its place.
  return PathExists(journal_path) ? SettleResult::kUnfinished : SettleResult::kSettled;
}

std::string SettleProblemText(SettleResult result, const GameLayout& layout) {
  if (result == SettleResult::kSettled) return "";
  const std::string register_path = AnsiToUtf8(layout.RegisterPath());
  const std::optional<MigrationJournal> move = ReadMigrationJournal(layout.JournalPath());
  const std::optional<GameLayout> other =
      move ? GameLayout::Of(layout.directory(), move->from_version == layout.version()
                                                    ? move->to_version
                                                    : move->from_version)
           : std::nullopt;
  switch (result) {
    case SettleResult::kSettled:
      return "";
    case SettleResult::kJournalDamaged:
      // A whole journal of a move stops only on the other version's journal.
      return "上次中断的安装或卸载留下的日志不完整，为免误删文件，未做任何改动：" +
             AnsiToUtf8(other ? other->JournalPath() : layout.JournalPath()) +
             "\n请用文本编辑器查看该文件，核对游戏文件后删除它，再重试";
    case SettleResult::kRegisterUnreadable:
      if (other) {
        return "插件记录文件无法读取或保存，无法完成上次中断的版本迁移：" + register_path + "、" +
               AnsiToUtf8(other->RegisterPath());
      }
      return "插件记录文件无法读取，无法完成上次中断的安装或卸载：" + register_path;
    case SettleResult::kBusy:
      return "插件记录文件正被其他程序使用，请稍后再试：" + register_path;
    case SettleResult::kLockFailed:
      return "无法锁定插件记录文件：" + register_path;
    case SettleResult::kUnfinished:
      return "上次中断的更改未能完成：有文件可能正被游戏或其他程序使用，请关闭游戏后重试。"
             "未做其他改动：" +
             AnsiToUtf8(layout.JournalPath());
  }
  return "";
}

}  // namespace hangar
