#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// The installer's program file name: "modsetup.exe" on Windows, "modsetup" elsewhere.
std::string InstallerFileName();

// The association of files ending in "." + suffix with `program` (ANSI texts).
//
// Windows: default values under the user's own classes, HKEY_CURRENT_USER\Software\Classes, which
// need no administrator rights and take precedence over the machine's, in this order: "." +
// suffix = suffix + ".qorv"; suffix + ".qorv\shell\open" = "打开"; its "command" = the program in
// double quotes, two spaces, "%1" in double quotes; suffix + ".qorv\DefaultIcon" = program + ",0".
// Explorer is told of every change. A suffix that holds a "\" would name a key below another one
// and is refused.
//
// Elsewhere, for the current user under the XDG folders: a MIME type with the glob "*." + suffix
// (a shared-mime-info package, then update-mime-database), a desktop entry that runs the program
// with the file, and that entry as the type's default application in mimeapps.list. A suffix or
// program that these files cannot carry whole is refused.
bool WriteFileAssociation(std::string_view program, std::string_view suffix);

// Windows: "." + suffix gets an empty default value in the user's classes. Elsewhere: the type's
// default application and added association of ours leave mimeapps.list.
bool ClearFileAssociation(std::string_view suffix);

// Windows: "." + suffix points at suffix + "file" in the user's classes. Elsewhere: the suffix's
// MIME type of ours is removed, so that its files take the system's own type again. What else was
// written stays.
bool RestoreFileAssociation(std::string_view suffix);

// The program that files ending in "." + suffix open in now, whoever set it up; nothing when
// they open in none. A program named by an absolute path must be there; a bare name is left to
// the system's search.
//
// Windows: the first word of the command that the shell finds for the suffix's default verb
// (AssocQueryStringW), which takes the user's choice in Explorer and the user's classes before the
// machine's.
//
// Elsewhere: the suffix's MIME type of ours, while a MIME database of the user's or the system's
// XDG data folders gives it the glob, and then the first installed desktop entry that the
// mimeapps.list files give as its default application, then as an added association, then that
// lists the type itself (mimeinfo.cache); the program is the first word of the entry's Exec line.
// A suffix given back to the system's own type counts as opening in no program.
std::optional<std::string> ReadFileAssociation(std::string_view suffix);

}  // namespace hangar
