#include "plugins/journal_replay.h"

#include <set>
#include <string>

#include "common/path_text.h"
#include "formats/xml_document.h"
#include "platform/code_page.h"
#include "platform/file_hash.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/owned_name.h"
#include "plugins/plugin_register.h"
#include "plugins/write_failure.h"

namespace hangar {

namespace {

using Action = UninstallStep::Action;
using Kind = StepFailure::Kind;

bool MoveInto(PluginFiles& files, const std::string& from, const std::string& to) {
  if (!PathExists(from)) return true;
  return files.CreateFolders(ParentFolder(to)) && files.MoveFile(from, to);
}

// The paths of one step, each refused when it would lead outside the game.
struct StepPaths {
  std::optional<std::string> target;  // in res_mods
  std::optional<std::string> saved;   // in the uninstalled record's backup
  std::optional<std::string> later;   // in the later record's backup

  // Beside a file that goes or is replaced, until the uninstall is committed.
  static std::string Aside(const std::string& path, std::string_view install_time) {
    return path + ".uninstall-" + std::string(install_time);
  }
};

// Only the paths that the step's action touches: each costs a walk of the file system.
StepPaths PathsOf(const GameLayout& layout, const ChangeJournal& journal,
                  const UninstallStep& step) {
  const Action action = step.action;
  StepPaths paths;
  if (action == Action::kRestore || action == Action::kDelete) {
    paths.target = layout.ModsFile(step.file);
  }
  if (action == Action::kRestore || action == Action::kHandDown) {
    paths.saved = layout.BackupFile(journal.install_time, step.file);
  }
  if ((action == Action::kHandDown || action == Action::kDrop) &&
      !step.later_install_time.empty()) {
    paths.later = layout.BackupFile(step.later_install_time, step.file);
  }
  return paths;
}

std::vector<StepPaths> PathsOfSteps(const GameLayout& layout, const ChangeJournal& journal) {
  std::vector<StepPaths> paths;
  paths.reserve(journal.steps.size());
  for (const UninstallStep& step : journal.steps) paths.push_back(PathsOf(layout, journal, step));
  return paths;
}

bool PathsComplete(const StepPaths& paths, Action action) {
  switch (action) {
    case Action::kRestore:
      return paths.target && paths.saved;
    case Action::kDelete:
      return paths.target.has_value();
    case Action::kHandDown:
      return paths.saved && paths.later;
    case Action::kDrop:
      return paths.later.has_value();
  }
  return false;
}

WriteFailure WhyNot(const std::string& path) {
  return IsFolder(path) ? WriteFailure::kFolderInTheWay : WriteFailure::kFileInUse;
}

// Sets `path` aside unless that is done already; a folder is never taken for the file.
bool SetAside(PluginFiles& files, const std::string& path, const std::string& aside) {
  if (PathExists(aside) || !PathExists(path)) return true;
  return !IsFolder(path) && files.MoveFile(path, aside);
}

std::optional<StepFailure> ApplyStep(const StepPaths& paths, Action action, std::string_view time,
                                     PluginFiles& files, StepCounts& counts) {
  switch (action) {
    case Action::kRestore: {
      const std::string aside = StepPaths::Aside(*paths.target, time);
      if (!PathExists(*paths.saved)) return std::nullopt;
      if (!SetAside(files, *paths.target, aside) || !MoveInto(files, *paths.saved, *paths.target)) {
        return StepFailure{Kind::kRestore, *paths.target, WhyNot(*paths.target)};
      }
      ++counts.restored;
      return std::nullopt;
    }
    case Action::kDelete: {
      const std::string aside = StepPaths::Aside(*paths.target, time);
      // A folder where the record's file was is not the plug-in's: it stays.
      if (PathExists(aside) || !PathExists(*paths.target) || IsFolder(*paths.target)) {
        return std::nullopt;
      }
      if (!files.MoveFile(*paths.target, aside)) {
        return StepFailure{Kind::kDelete, *paths.target, WhyNot(*paths.target)};
      }
      ++counts.deleted;
      return std::nullopt;
    }
    case Action::kHandDown: {
      const std::string aside = StepPaths::Aside(*paths.later, time);
      if (!PathExists(*paths.saved)) return std::nullopt;
      if (!SetAside(files, *paths.later, aside) || !MoveInto(files, *paths.saved, *paths.later)) {
        return StepFailure{Kind::kHandDown, *paths.saved, WhyNot(*paths.later)};
      }
      return std::nullopt;
    }
    case Action::kDrop:
      if (!SetAside(files, *paths.later, StepPaths::Aside(*paths.later, time))) {
        return StepFailure{Kind::kHandDown, *paths.later, WhyNot(*paths.later)};
      }
      return std::nullopt;
  }
  return std::nullopt;
}

// The reverse of ApplyStep, from whatever point it reached. False when something stays moved.
bool TakeBackStep(const StepPaths& paths, Action action, std::string_view time,
                  PluginFiles& files) {
  const auto put_back = [&](const std::string& aside, const std::string& path) {
    return !PathExists(aside) || PathExists(path) || files.MoveFile(aside, path);
  };
  switch (action) {
    case Action::kRestore: {
      bool back = true;
      if (!PathExists(*paths.saved) && PathExists(*paths.target) && !IsFolder(*paths.target)) {
        back = MoveInto(files, *paths.target, *paths.saved);
      }
      return put_back(StepPaths::Aside(*paths.target, time), *paths.target) && back;
    }
    case Action::kDelete:
      return put_back(StepPaths::Aside(*paths.target, time), *paths.target);
    case Action::kHandDown: {
      bool back = true;
      if (!PathExists(*paths.saved) && PathExists(*paths.later)) {
        back = MoveInto(files, *paths.later, *paths.saved);
      }
      return put_back(StepPaths::Aside(*paths.later, time), *paths.later) && back;
    }
    case Action::kDrop:
      return put_back(StepPaths::Aside(*paths.later, time), *paths.later);
  }
  return true;
}

// What is kept beside the register for the journal's record: the picture the journal names, the
// package, the hashes and the backup folder. An undone install and a committed uninstall end alike.
void RemoveWhatTheRecordKept(const GameLayout& layout, const ChangeJournal& journal,
                             PluginFiles& files) {
  if (const std::optional<std::string> picture = layout.PicturePath(journal.picture);
      picture && PathExists(*picture) && !IsFolder(*picture)) {
    files.RemoveFile(*picture);
  }
  RemoveKeptPackage(layout, journal.package, files);
  RemoveHashesFile(layout, journal.install_time, files);
  RemoveBackupFolder(layout, journal.install_time, files);
}

// The steps below take the paths of the journal's steps, found once for the apply, the take-back
// and the commit of one uninstall.
bool TakeBackSteps(const ChangeJournal& journal, const std::vector<StepPaths>& paths,
                   PluginFiles& files) {
  bool back = true;
  for (std::size_t i = journal.steps.size(); i-- > 0;) {
    const Action action = journal.steps[i].action;
    if (PathsComplete(paths[i], action)) {
      back &= TakeBackStep(paths[i], action, journal.install_time, files);
    }
  }
  return back;
}

std::optional<StepFailure> ApplySteps(const GameLayout& layout, const ChangeJournal& journal,
                                      const std::vector<StepPaths>& paths, PluginFiles& files,
                                      StepCounts& counts) {
  for (std::size_t i = 0; i < journal.steps.size(); ++i) {
    const Action action = journal.steps[i].action;
    std::optional<StepFailure> failure =
        PathsComplete(paths[i], action)
            ? ApplyStep(paths[i], action, journal.install_time, files, counts)
            : StepFailure{Kind::kUnsafe, JoinPath(layout.ModsFolder(), journal.steps[i].file)};
    if (failure) {
      failure->taken_back = TakeBackSteps(journal, paths, files);
      counts = {};
      return failure;
    }
  }
  return std::nullopt;
}

void CommitSteps(const GameLayout& layout, const ChangeJournal& journal,
                 const std::vector<StepPaths>& paths, PluginFiles& files) {
  bool cleared = true;
  for (std::size_t i = 0; i < journal.steps.size(); ++i) {
    const Action action = journal.steps[i].action;
    const std::optional<std::string>& set_aside =
        action == Action::kRestore || action == Action::kDelete ? paths[i].target : paths[i].later;
    if (!set_aside) continue;
    // Looked at only when it stays: most steps have one file set aside to remove.
    const std::string aside = StepPaths::Aside(*set_aside, journal.install_time);
    if (!files.RemoveFile(aside) && PathExists(aside) && !IsFolder(aside)) cleared = false;
  }
  RemoveWhatTheRecordKept(layout, journal, files);
  // A file set aside that is still there would stay in res_mods for good: the journal stays, so
  // that the next program tries again.
  if (cleared) files.RemoveFile(layout.JournalPath());
}

}  // namespace

void RemoveKilledCopiesOf(const std::string& path) {
  const std::string file_name = AnsiPath(NativePath(path).filename());
  RemoveLeftoversOfEndedRuns(ParentFolder(path), file_name + std::string(kCopyingSuffix));
}

void RemoveKilledCopies(const GameLayout& layout, const std::vector<std::string>& names) {
  std::set<std::string> done;
  for (const std::string& name : names) {
    const std::optional<std::string> path = layout.ModsFile(name);
    if (path && done.insert(*path).second) RemoveKilledCopiesOf(*path);
  }
}

bool PutBackSaved(PluginFiles& files, const std::string& saved, const std::string& target) {
  if (!PathExists(saved) || MoveInto(files, saved, target)) return true;
  // A target held open cannot be replaced; when it holds the saved bytes, it was never changed.
  const std::optional<std::string> kept = FileSha256(target);
  return kept && kept == FileSha256(saved) && files.RemoveFile(saved);
}

// The later record's backup of a covered file as it was: what this install moved to its own
// backup goes back, or the copy it put there goes.
bool UncoverFile(const GameLayout& layout, const ChangeJournal& journal, const CoveredFile& covered,
                 PluginFiles& files) {
  const std::optional<std::string> later =
      layout.BackupFile(covered.later_install_time, covered.file);
  const std::optional<std::string> own = layout.BackupFile(journal.install_time, covered.file);
  if (!later || !own) return true;
  bool undone = true;
  if (covered.saved) {
    if (PathExists(*own) && !IsFolder(*own)) undone = files.MoveFile(*own, *later);
  } else if (PathExists(*later) && !IsFolder(*later)) {
    undone = files.RemoveFile(*later);
  }
  RemoveKilledCopiesOf(*later);
  return undone;
}

bool UndoInstall(const GameLayout& layout, const ChangeJournal& journal, PluginFiles& files) {
  bool undone = true;
  for (const CoveredFile& covered : journal.covered_files) {
    undone &= UncoverFile(layout, journal, covered, files);
  }
  for (const std::string& name : journal.new_files) {
    const std::optional<std::string> path = layout.ModsFile(name);
    if (path && PathExists(*path) && !IsFolder(*path)) undone &= files.RemoveFile(*path);
  }
  for (const std::string& name : journal.overwritten_files) {
    const std::optional<std::string> saved = layout.BackupFile(journal.install_time, name);
    const std::optional<std::string> target = layout.ModsFile(name);
    if (saved && target) undone &= PutBackSaved(files, *saved, *target);
  }
  RemoveKilledCopies(layout, journal.new_files);
  RemoveKilledCopies(layout, journal.overwritten_files);
  // Deepest first: a folder is empty only once its sub-folders are gone.
  for (auto folder = journal.new_folders.rbegin(); folder != journal.new_folders.rend(); ++folder) {
    if (const std::optional<std::string> path = layout.ModsSubfolder(*folder)) {
      files.RemoveEmptyFolder(*path);
    }
  }
  // What could not be put back or removed keeps its backup and the journal, for the next program
  // to try again once the file is free.
  if (!undone) return false;
  RemoveWhatTheRecordKept(layout, journal, files);
  files.RemoveFile(layout.JournalPath());
  return true;
}

std::optional<StepFailure> ApplyUninstallSteps(const GameLayout& layout,
                                               const ChangeJournal& journal, PluginFiles& files,
                                               StepCounts& counts) {
  return ApplySteps(layout, journal, PathsOfSteps(layout, journal), files, counts);
}

bool TakeBackUninstallSteps(const GameLayout& layout, const ChangeJournal& journal,
                            PluginFiles& files) {
  return TakeBackSteps(journal, PathsOfSteps(layout, journal), files);
}

void CommitUninstall(const GameLayout& layout, const ChangeJournal& journal, PluginFiles& files) {
  CommitSteps(layout, journal, PathsOfSteps(layout, journal), files);
}

void RemoveBackupFolder(const GameLayout& layout, std::string_view install_time,
                        PluginFiles& files) {
  const std::optional<std::string> backup = layout.BackupFolder(install_time);
  if (!backup || !PathExists(*backup)) return;
  files.DeleteTree(*backup);
  if (IsFolder(layout.BackupsFolder())) files.RemoveEmptyFolder(layout.BackupsFolder());
}

void RemoveKeptPackage(const GameLayout& layout, std::string_view package, PluginFiles& files) {
  const std::optional<std::string> kept = layout.KeptPackage(package);
  if (!kept || !PathExists(*kept) || IsFolder(*kept)) return;
  files.RemoveFile(*kept);
  if (IsFolder(layout.PackagesFolder())) files.RemoveEmptyFolder(layout.PackagesFolder());
}

void RemoveHashesFile(const GameLayout& layout, std::string_view install_time, PluginFiles& files) {
  const std::optional<std::string> hashes = layout.HashesPath(install_time);
  if (hashes && PathExists(*hashes) && !IsFolder(*hashes)) files.RemoveFile(*hashes);
}

UninstallEnd FinishUninstall(XmlDocument& document, int position, const GameLayout& layout,
                             const ChangeJournal& journal, PluginFiles& files) {
  UninstallEnd end;
  const std::vector<StepPaths> paths = PathsOfSteps(layout, journal);
  // Unless a file stays moved: the journal is what lets the next program put it right.
  end.failure = ApplySteps(layout, journal, paths, files, end.counts);
  if (end.failure) {
    if (end.failure->taken_back) files.RemoveFile(layout.JournalPath());
    end.status = UninstallEnd::Status::kStepFailed;
    return end;
  }
  document.Remove(RecordPath(position));
  const std::optional<std::string> bytes = document.ToBytes();
  if (!bytes || !files.WriteFile(layout.RegisterPath(), *bytes)) {
    end.taken_back = TakeBackSteps(journal, paths, files);
    if (end.taken_back) files.RemoveFile(layout.JournalPath());
    end.status = UninstallEnd::Status::kSaveFailed;
    return end;
  }
  CommitSteps(layout, journal, paths, files);
  return end;
}

}  // namespace hangar
