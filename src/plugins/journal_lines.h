// The form every journal beside the register is kept in: one fact a line, fields separated by
// tabs, each name escaped (EscapeField), and a last line "end\t<lines>\t<CRC-32>" that counts
// the lines before it and carries their checksum, so that a journal cut short or changed by hand
// is never taken for a whole one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

// Appends one line of the fields, escaped.
void AddJournalLine(std::string& text, const std::vector<std::string_view>& fields);

// The lines written so far, closed with their end line.
std::string CloseJournal(std::string text);

// The fields of each line before the end line, unescaped; empty lines are skipped. Nothing for a
// text without a matching end line as its last, or with a malformed escape.
std::optional<std::vector<std::vector<std::string>>> ReadJournalLines(std::string_view text);

// The end line that closes a journal whose lines before it are `body`.
std::string JournalEndLine(std::string_view body);

}  // namespace hangar
