/*
 * Writes a MigrationJournal as text and parses it back, accepting the whole text or nothing. The
 * front line names the two versions; after it, a line's field count picks the parser and its first
 * field picks the list it joins. Times and names are checked during parsing, before they enter a
 * list. The writer and the parsers each spell out the words, which must agree, or a journal just
 * written is refused.
 */
#include "plugins/migration_journal.h"

#include "common/path_text.h"
#include "plugins/game_layout.h"
#include "plugins/journal_lines.h"

namespace hangar {

namespace {

using Fields = std::vector<std::string>;
using SavedFile = MigrationJournal::SavedFile;

void AddNames(std::string& text, std::string_view word, const std::vector<std::string>& names) {
  for (const std::string& name : names) AddJournalLine(text, {word, name});
}

void AddSavedFiles(std::string& text, std::string_view word, const std::vector<SavedFile>& files) {
  for (const SavedFile& saved : files) AddJournalLine(text, {word, saved.install_time, saved.file});
}

bool ParseFirstLine(const Fields& fields, MigrationJournal& journal) {
  // The count is tested here because the caller passes the front line without counting its fields.
  if (fields.size() != 3 || fields[0] != "migrate" || !IsPlainFolderName(fields[1]) ||
      !IsPlainFolderName(fields[2]) || fields[1] == fields[2]) {
    return false;
  }
  journal.from_version = fields[1];
  journal.to_version = fields[2];
  return true;
}

// Relies on the caller for exactly three fields. The middle one is an install time for every word;
// the last is a second time for "record" and a stored name otherwise.
bool ParseTimedLine(const Fields& fields, MigrationJournal& journal) {
  const std::string& word = fields[0];
  if (!IsInstallTime(fields[1])) return false;
  if (word == "record" && IsInstallTime(fields[2])) {
    journal.records.push_back({fields[1], fields[2]});
  } else if (word == "covered" && IsSafeStoredName(fields[2])) {
    journal.covered_files.push_back({fields[1], fields[2]});
  } else if (word == "restore" && IsSafeStoredName(fields[2])) {
    journal.restored_files.push_back({fields[1], fields[2]});
  } else {
    return false;
  }
  return true;
}

// Relies on the caller for exactly two fields; an unknown word fails the whole journal.
bool ParseNameLine(const Fields& fields, MigrationJournal& journal) {
  const std::string& word = fields[0];
  if (!IsSafeStoredName(fields[1])) return false;
  if (word == "folder") {
    journal.new_folders.push_back(fields[1]);
  } else if (word == "new") {
    journal.new_files.push_back(fields[1]);
  } else if (word == "picture") {
    journal.new_pictures.push_back(fields[1]);
  } else if (word == "remove") {
    journal.removed_files.push_back(fields[1]);
  } else if (word == "oldpicture") {
    journal.old_pictures.push_back(fields[1]);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string MigrationJournalText(const MigrationJournal& journal) {
  std::string text;
  // This line must come first, as the parser takes the versions only from the front. Later kinds
  // could come in any order, but names of one kind keep theirs.
  AddJournalLine(text, {"migrate", journal.from_version, journal.to_version});
  for (const MigrationJournal::Record& record : journal.records) {
    AddJournalLine(text, {"record", record.old_time, record.new_time});
  }
  AddNames(text, "folder", journal.new_folders);
  AddNames(text, "new", journal.new_files);
  AddSavedFiles(text, "covered", journal.covered_files);
  AddNames(text, "picture", journal.new_pictures);
  AddNames(text, "remove", journal.removed_files);
  AddSavedFiles(text, "restore", journal.restored_files);
  AddNames(text, "oldpicture", journal.old_pictures);
  return CloseJournal(std::move(text));
}

std::optional<MigrationJournal> ParseMigrationJournal(std::string_view text) {
  const std::optional<std::vector<Fields>> lines = ReadJournalLines(text);
  MigrationJournal journal;
  // A text with only its end line can be whole yet give no lines, so emptiness is tested before
  // front().
  if (!lines || lines->empty() || !ParseFirstLine(lines->front(), journal)) return std::nullopt;
  for (std::size_t i = 1; i < lines->size(); ++i) {
    const Fields& fields = (*lines)[i];
    // A second "migrate" line has three fields and is refused by ParseTimedLine, which has no such
    // word.
    const bool parsed = fields.size() == 3   ? ParseTimedLine(fields, journal)
                        : fields.size() == 2 ? ParseNameLine(fields, journal)
                                             : false;
    if (!parsed) return std::nullopt;
  }
  return journal;
}

}  // namespace hangar
