// What the freedesktop association writes: names derived from the suffix and the texts of the
// MIME package and the desktop entry; and what it reads back. All texts here are UTF-8, the
// encoding of these files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// The names of one suffix's association.
struct SuffixNames {
  std::string glob;       // "*." + suffix
  std::string mime_type;  // "application/x-" + code + ".qorv"
  std::string file_stem;  // code + ".qorv": the MIME package's and the desktop entry's file name
};

// Nothing for a suffix that a file name or a glob cannot carry as plain text: invalid UTF-8,
// control characters, "/" and the glob characters "\ * ? [ ]". The code in the names keeps ASCII
// letters (in lower case, as globs match without regard to case) and digits and writes every
// other byte as "_" and two hex digits, so that it is a valid MIME type and file name.
std::optional<SuffixNames> NamesForSuffix(std::string_view utf8_suffix);

// A shared-mime-info package that gives files matching the glob the MIME type.
std::string MimePackageText(const SuffixNames& names);

// A desktop entry, hidden from menus, that runs the program (an absolute path) with one file.
// Nothing for a program that its Exec line cannot name: invalid UTF-8, control characters, "="
// (which the rules forbid there) and "%" (which they write as "%%", but GIO then looks for a
// program of that name and drops the entry).
std::optional<std::string> DesktopEntryText(std::string_view utf8_program);

// The program that a desktop entry runs: the first word of its Exec line, its escapes and quotes
// undone. Nothing for an entry without an Exec line, or one whose quote is not closed.
std::optional<std::string> DesktopEntryProgram(std::string_view entry_text);

}  // namespace hangar
