// The journal of an install or uninstall in progress, res_zelt\<version>\journal: written before
// the first change and removed after the register is saved, so that the next program to open the
// register can finish or undo a change that was cut short.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

// What an uninstall does to one file of its record, in the order given.
struct UninstallStep {
  enum class Action {
    kRestore,   // the record's backup of the file goes back into res_mods
    kDelete,    // the file goes
    kHandDown,  // the record's backup becomes the backup of `later_install_time`
    kDrop,      // the backup of `later_install_time` goes: the file did not exist before
  };
  Action action = Action::kDelete;
  std::string file;  // relative to res_mods\<version>
  std::string later_install_time;

  friend bool operator==(const UninstallStep&, const UninstallStep&) = default;
};

struct ChangeJournal {
  enum class Kind { kInstall, kUninstall };
  Kind kind = Kind::kInstall;
  std::string install_time;
  // An install: what it makes, what it overwrites (each saved in its backup first), relative to
  // res_mods\<version>, and the kept picture when the install makes it.
  std::vector<std::string> new_folders;
  std::vector<std::string> new_files;
  std::vector<std::string> overwritten_files;
  std::string new_picture;
  // An uninstall.
  std::vector<UninstallStep> steps;

  friend bool operator==(const ChangeJournal&, const ChangeJournal&) = default;
};

// G\res_zelt\V\journal.
std::string JournalPath(std::string_view game_directory, std::string_view game_version);
// G\res_zelt\V\backup\<install time>: the files that install overwrote, as they were.
std::string BackupFolder(std::string_view game_directory, std::string_view game_version,
                         std::string_view install_time);

// One line a fact; names are kept byte for byte (control bytes and "%" as %XX).
std::string JournalText(const ChangeJournal& journal);
// Nothing for a text that is not a journal.
std::optional<ChangeJournal> ParseJournal(std::string_view text);

}  // namespace hangar
