#include "plugins/interrupted_change.h"

#include <optional>
#include <string>

#include "common/file_ops.h"
#include "formats/xml_document.h"
#include "plugins/change_journal.h"
#include "plugins/journal_replay.h"
#include "plugins/plugin_register.h"
#include "plugins/uninstall_engine.h"

namespace hangar {

namespace {

// The position of the journal's record; 0 when the register holds none of that time (a missing
// register holds none); nothing when the register cannot be read.
std::optional<int> RecordPosition(XmlDocument& document, const std::string& register_path,
                                  const std::string& install_time) {
  if (!PathExists(register_path)) return 0;
  if (!document.Load(register_path) || !document.ChildCount(kRegisterRoot)) return std::nullopt;
  return FindRecordPosition(document, install_time).value_or(0);
}

}  // namespace

bool FinishInterruptedChange(std::string_view game_directory, std::string_view game_version,
                             PluginFiles& files) {
  const std::string journal_path = JournalPath(game_directory, game_version);
  if (!PathExists(journal_path)) return true;
  const std::optional<ChangeJournal> journal =
      ParseJournal(ReadWholeFile(journal_path).value_or(""));
  if (!journal) return true;
  XmlDocument document;
  const std::optional<int> position =
      RecordPosition(document, RegisterPath(game_directory, game_version), journal->install_time);
  if (!position) return true;
  if (journal->kind == ChangeJournal::Kind::kInstall) {
    if (*position == 0) {
      UndoInstall(game_directory, game_version, *journal, files);
    } else {
      files.RemoveFile(journal_path);
    }
    return true;
  }
  if (*position != 0) {
    return FinishUninstall(document, *position, game_directory, game_version, *journal, files);
  }
  RemoveBackupFolder(game_directory, game_version, journal->install_time, files);
  RemoveHashesFile(game_directory, game_version, journal->install_time, files);
  files.RemoveFile(journal_path);
  return true;
}

bool SettleInterruptedChange(std::string_view game_directory, std::string_view game_version,
                             const LockWait& wait) {
  if (!PathExists(JournalPath(game_directory, game_version))) return true;
  const RegisterLock lock(game_directory, wait);
  return lock.Held() && FinishInterruptedChange(game_directory, game_version);
}

}  // namespace hangar
