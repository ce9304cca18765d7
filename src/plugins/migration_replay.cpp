#include "plugins/migration_replay.h"

#include <set>

#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "plugins/journal_replay.h"
#include "plugins/kept_packages.h"
#include "plugins/plugin_register.h"

namespace hangar {

namespace {

using SavedFile = MigrationJournal::SavedFile;

// Removes every record whose InstallTime is in `times` from the layout's register, saving it
// when one went. A missing register holds none. False when it cannot be read or saved.
bool DropRecords(const GameLayout& layout, const std::set<std::string>& times, PluginFiles& files) {
  const std::string path = layout.RegisterPath();
  if (!PathExists(path)) return true;
  XmlDocument document;
  if (!document.Load(path) || !document.ChildCount(kRegisterRoot)) return false;
  bool dropped = false;
  for (const std::string& time : times) {
    while (const std::optional<int> position = FindRecordPosition(document, time)) {
      document.Remove(RecordPath(*position));
      dropped = true;
    }
  }
  if (!dropped) return true;
  const std::optional<std::string> bytes = document.ToBytes();
  return bytes && files.WriteFile(path, *bytes);
}

std::set<std::string> OldTimes(const MigrationJournal& journal) {
  std::set<std::string> times;
  for (const MigrationJournal::Record& record : journal.records) times.insert(record.old_time);
  return times;
}

std::set<std::string> NewTimes(const MigrationJournal& journal) {
  std::set<std::string> times;
  for (const MigrationJournal::Record& record : journal.records) times.insert(record.new_time);
  return times;
}

bool Exists(const std::optional<std::string>& path) { return path && PathExists(*path); }

bool IsFile(const std::optional<std::string>& path) {
  return path && PathExists(*path) && !IsFolder(*path);
}

// The old version's own files back from their backups, the plug-ins' other copies gone. The
// install times whose backups still hold a file that could not be put back.
std::set<std::string> ClearOldFiles(const GameLayout& from, const MigrationJournal& journal,
                                    PluginFiles& files, std::vector<MigrationProblem>& problems) {
  std::set<std::string> kept;
  for (const SavedFile& saved : journal.restored_files) {
    const std::optional<std::string> original = from.BackupFile(saved.install_time, saved.file);
    const std::optional<std::string> target = from.ModsFile(saved.file);
    if (!IsFile(original) || !target) continue;
    if (IsFolder(*target) || !files.MoveFile(*original, *target)) {
      problems.push_back({MigrationProblem::Kind::kOldFileNotRestored, *target});
      kept.insert(saved.install_time);
    }
  }
  for (const std::string& name : journal.removed_files) {
    const std::optional<std::string> copy = from.ModsFile(name);
    if (IsFile(copy) && !files.RemoveFile(*copy)) {
      problems.push_back({MigrationProblem::Kind::kOldFileNotRemoved, *copy});
    }
  }
  return kept;
}

}  // namespace

std::optional<MigrationJournal> ReadMigrationJournal(const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  return text ? ParseMigrationJournal(*text) : std::nullopt;
}

MigrationEnd CompleteMigration(const GameLayout& from, const GameLayout& to,
                               const MigrationJournal& journal, PluginFiles& files) {
  MigrationEnd end;
  if (!DropRecords(from, OldTimes(journal), files)) {
    end.register_saved = false;
    end.problems.push_back({MigrationProblem::Kind::kCannotSaveRegister, from.RegisterPath()});
    return end;
  }
  // The new version's journal must go before anything of the old version does: found alone, it
  // would take the move back.
  const std::string new_journal = to.JournalPath();
  if (ReadMigrationJournal(new_journal) == journal && !files.RemoveFile(new_journal)) {
    end.problems.push_back({MigrationProblem::Kind::kJournalNotRemoved, new_journal});
    return end;
  }
  const std::set<std::string> kept = ClearOldFiles(from, journal, files, end.problems);
  // What stays of the clearing up keeps the journal, for the next program to try again.
  bool cleared = end.problems.empty();
  for (const std::string& name : journal.old_pictures) {
    const std::optional<std::string> picture = from.PicturePath(name);
    if (IsFile(picture) && !files.RemoveFile(*picture)) cleared = false;
  }
  for (const std::string& time : OldTimes(journal)) {
    RemoveHashesFile(from, time, files);
    if (Exists(from.HashesPath(time))) cleared = false;
    RemoveKeptPackage(from, KeptPackageOf(from, time), files);
    if (PackageKeptUnder(from, time)) cleared = false;
    if (kept.contains(time)) continue;
    RemoveBackupFolder(from, time, files);
    if (Exists(from.BackupFolder(time))) cleared = false;
  }
  if (cleared) files.RemoveFile(from.JournalPath());
  return end;
}

MigrationUndo UndoMigration(const GameLayout& to, const MigrationJournal& journal,
                            PluginFiles& files) {
  const std::set<std::string> new_times = NewTimes(journal);
  if (!DropRecords(to, new_times, files)) return MigrationUndo::kRegisterFailed;
  bool undone = true;
  std::vector<std::string> copied = journal.new_files;
  for (const std::string& name : journal.new_files) {
    const std::optional<std::string> copy = to.ModsFile(name);
    if (IsFile(copy) && !files.RemoveFile(*copy)) undone = false;
  }
  std::set<std::string> kept;
  for (const SavedFile& saved : journal.covered_files) {
    const std::optional<std::string> original = to.BackupFile(saved.install_time, saved.file);
    const std::optional<std::string> target = to.ModsFile(saved.file);
    if (original && target && !PutBackSaved(files, *original, *target)) {
      undone = false;
      kept.insert(saved.install_time);
    }
    copied.push_back(saved.file);
  }
  RemoveKilledCopies(to, copied);
  for (auto folder = journal.new_folders.rbegin(); folder != journal.new_folders.rend(); ++folder) {
    if (const std::optional<std::string> path = to.ModsSubfolder(*folder)) {
      files.RemoveEmptyFolder(*path);
    }
  }
  for (const std::string& name : journal.new_pictures) {
    const std::optional<std::string> picture = to.PicturePath(name);
    if (!picture) continue;
    if (IsFile(picture)) files.RemoveFile(*picture);
    RemoveKilledCopiesOf(*picture);
  }
  for (const std::string& time : new_times) {
    const std::string package = KeptPackageOf(to, time);
    RemoveKeptPackage(to, package, files);
    if (const std::optional<std::string> kept = to.KeptPackage(package))
      RemoveKilledCopiesOf(*kept);
    RemoveHashesFile(to, time, files);
    if (const std::optional<std::string> hashes = to.HashesPath(time)) {
      RemoveKilledCopiesOf(*hashes);
    }
    if (!kept.contains(time)) RemoveBackupFolder(to, time, files);
  }
  // What could not be put back or removed keeps its backup and the journal, for the next program
  // to try again once the file is free.
  if (!undone) return MigrationUndo::kFilesLeft;
  files.RemoveFile(to.JournalPath());
  return MigrationUndo::kUndone;
}

SettleResult SettleMigration(const GameLayout& layout, const MigrationJournal& journal,
                             PluginFiles& files) {
  const std::optional<GameLayout> from = GameLayout::Of(layout.directory(), journal.from_version);
  const std::optional<GameLayout> to = GameLayout::Of(layout.directory(), journal.to_version);
  if (!from || !to ||
      (layout.version() != journal.from_version && layout.version() != journal.to_version)) {
    return SettleResult::kJournalDamaged;
  }
  const std::string old_journal = from->JournalPath();
  if (ReadMigrationJournal(old_journal) == journal) {
    if (!CompleteMigration(*from, *to, journal, files).register_saved) {
      return SettleResult::kRegisterUnreadable;
    }
  } else if (PathExists(old_journal) && !ParseJournal(ReadWholeFile(old_journal).value_or("")) &&
             !ReadMigrationJournal(old_journal)) {
    // The old version's journal place holds something else: a journal no program can read could
    // be this move's, past its point of no return.
    return SettleResult::kJournalDamaged;
  } else if (UndoMigration(*to, journal, files) == MigrationUndo::kRegisterFailed) {
    return SettleResult::kRegisterUnreadable;
  }
  // A journal that stays holds what a file in use kept from being done: this version must not
  // change until it is, or the next change's journal would take its place.
  return PathExists(layout.JournalPath()) ? SettleResult::kUnfinished : SettleResult::kSettled;
}

}  // namespace hangar
