#pragma once

#include <string>
#include <string_view>

namespace hangar {

// The installer's program file name: "modsetup.exe" on Windows, "modsetup" elsewhere.
std::string InstallerFileName();

// The association of files ending in "." + suffix with `program` (ANSI texts).
//
// Windows: default values under HKEY_CLASSES_ROOT, in this order: "." + suffix = suffix +
// ".qorv"; suffix + ".qorv\shell\open" = "打开"; its "command" = the program in double quotes, two
// spaces, "%1" in double quotes; suffix + ".qorv\DefaultIcon" = program + ",0". A suffix that
// holds a "\" would name a key below another one and is refused.
//
// Elsewhere, for the current user under the XDG folders: a MIME type with the glob "*." + suffix
// (a shared-mime-info package, then update-mime-database), a desktop entry that runs the program
// with the file, and that entry as the type's default application in mimeapps.list. A suffix or
// program that these files cannot carry whole is refused.
bool WriteFileAssociation(std::string_view program, std::string_view suffix);

// Windows: "." + suffix gets an empty default value. Elsewhere: the type's default application
// and added association of ours leave mimeapps.list.
bool ClearFileAssociation(std::string_view suffix);

// Windows: "." + suffix points at suffix + "file". Elsewhere: the suffix's MIME type of ours is
// removed, so that its files take the system's own type again. What else was written stays.
bool RestoreFileAssociation(std::string_view suffix);

}  // namespace hangar
