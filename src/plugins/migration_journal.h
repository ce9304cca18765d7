// The journal of a move of plug-ins from one game version to another, kept in the journal place
// of both versions (res_zelt\<version>\journal): the new version's copy is written before the
// first change, the old version's once the new version holds everything, which is the point of
// no return. A program that finds either settles the move: back, removing what it made in the
// new version, or, past that point, on, clearing the old version.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

struct MigrationJournal {
  // A record moved: its InstallTime in the old version and the one it has in the new.
  struct Record {
    std::string old_time;
    std::string new_time;

    friend bool operator==(const Record&, const Record&) = default;
  };
  // A file relative to res_mods\<version>, whose saved copy is in the backup of `install_time`.
  struct SavedFile {
    std::string install_time;
    std::string file;

    friend bool operator==(const SavedFile&, const SavedFile&) = default;
  };

  std::string from_version;
  std::string to_version;
  std::vector<Record> records;
  // What the move makes in the new version: folders (parents first) and files of res_mods\<to>
  // where there were none, files of res_mods\<to> set aside as the backup of a new InstallTime
  // and then covered, and kept pictures made in res_zelt\<to> (file names).
  std::vector<std::string> new_folders;
  std::vector<std::string> new_files;
  std::vector<SavedFile> covered_files;
  std::vector<std::string> new_pictures;
  // What goes from the old version once the move is complete: the plug-ins' copies in
  // res_mods\<from>, with the old version's own files put back from the backup of an old
  // InstallTime where the plug-ins had covered them, and the old kept pictures (file names).
  std::vector<std::string> removed_files;
  std::vector<SavedFile> restored_files;
  std::vector<std::string> old_pictures;

  friend bool operator==(const MigrationJournal&, const MigrationJournal&) = default;
};

std::string MigrationJournalText(const MigrationJournal& journal);
// Nothing for a text that is not a whole journal of a move (journal_lines.h), or that names a
// version that is no plain folder name, the same version twice, a time that is none or a name
// that could lead outside the game.
std::optional<MigrationJournal> ParseMigrationJournal(std::string_view text);

}  // namespace hangar
