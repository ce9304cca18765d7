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

// A file of an install put back in its place under a later record: the later record's copy stays
// in res_mods, the installed copy becomes the later record's backup, and what that backup held
// (`saved`: it held something) becomes the installed record's own.
struct CoveredFile {
  std::string later_install_time;
  std::string file;  // relative to res_mods\<version>
  bool saved = false;

  friend bool operator==(const CoveredFile&, const CoveredFile&) = default;
};

struct ChangeJournal {
  enum class Kind { kInstall, kUninstall };
  Kind kind = Kind::kInstall;
  std::string install_time;
  // An install: what it makes, what it overwrites (each saved in its backup first), relative to
  // res_mods\<version>.
  std::vector<std::string> new_folders;
  std::vector<std::string> new_files;
  std::vector<std::string> overwritten_files;
  std::vector<CoveredFile> covered_files;
  // The file name, in res_zelt\<version>, of the kept picture that an install makes or an
  // uninstall removes; empty when it does neither.
  std::string picture;
  // The file name, in res_zelt\<version>\packages, of the package that an install keeps or an
  // uninstall removes; empty when it does neither (a plug-in switched off or on keeps its own).
  std::string package;
  // An uninstall.
  std::vector<UninstallStep> steps;

  friend bool operator==(const ChangeJournal&, const ChangeJournal&) = default;
};

// In the journals' form (journal_lines.h): names are kept byte for byte, and a journal cut short
// or changed by hand is never taken for a whole one.
std::string JournalText(const ChangeJournal& journal);
// Nothing for a text that is not a whole journal: no end line, a wrong count or checksum, an
// unknown line, an InstallTime that is not one, or a name that could lead outside the game
// (IsSafeStoredName).
std::optional<ChangeJournal> ParseJournal(std::string_view text);

}  // namespace hangar
