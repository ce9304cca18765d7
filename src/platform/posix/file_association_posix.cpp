#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/file_association.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/posix/mime_apps_list.h"
#include "platform/posix/xdg_association_texts.h"
#include "platform/posix/xdg_default_application.h"
#include "platform/posix/xdg_folder.h"
#include "platform/replacing_write.h"

extern char** environ;

namespace hangar {

namespace fs = std::filesystem;

namespace {

// The XDG folders below HOME as the environment gives it.
std::optional<fs::path> HomeXdgFolder(const char* variable, const char* below_home) {
  const char* home = std::getenv("HOME");
  return XdgFolder(variable, below_home, home != nullptr ? home : "");
}

bool WriteText(const fs::path& file, std::string_view text) {
  return CreateFolders(AnsiPath(file.parent_path())) && WriteFileReplacing(AnsiPath(file), text);
}

// The desktop reads the MIME cache that this builds from the packages, not the packages.
bool UpdateMimeDatabase(const fs::path& mime_folder) {
  std::string program = "update-mime-database";
  std::string folder = mime_folder.string();
  char* arguments[] = {program.data(), folder.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments, environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The type's entries in the groups of defaults and of added associations, both set to the desktop
// entry or both removed. A list that exists but cannot be read is never written over.
bool SetMimeAppsEntries(const fs::path& list, const std::string& type,
                        const std::optional<std::string>& desktop_id) {
  std::string text;
  if (PathExists(AnsiPath(list))) {
    const std::optional<std::string> read = ReadWholeFile(AnsiPath(list));
    if (!read) return false;
    text = *read;
  }
  std::optional<std::string_view> value;
  const std::string listed = desktop_id.value_or("") + ";";
  if (desktop_id) value = listed;
  std::string changed = WithMimeAppsEntry(text, "Default Applications", type, value);
  changed = WithMimeAppsEntry(changed, "Added Associations", type, value);
  return changed == text || WriteText(list, changed);
}

std::optional<SuffixNames> Names(std::string_view suffix) {
  return NamesForSuffix(AnsiToUtf8(suffix));
}

std::optional<std::string> EntryFor(std::string_view program) {
  std::error_code ec;
  const fs::path path = fs::absolute(NativePath(program), ec);
  if (ec) return std::nullopt;
  return DesktopEntryText(path.string());
}

}  // namespace

std::string InstallerFileName() { return "modsetup"; }

bool WriteFileAssociation(std::string_view program, std::string_view suffix) {
  const std::optional<SuffixNames> names = Names(suffix);
  const std::optional<std::string> entry = EntryFor(program);
  const std::optional<fs::path> data = HomeXdgFolder("XDG_DATA_HOME", ".local/share");
  const std::optional<fs::path> config = HomeXdgFolder("XDG_CONFIG_HOME", ".config");
  if (!names || !entry || !data || !config) return false;
  const std::string desktop_id = names->file_stem + ".desktop";
  return WriteText(*data / "mime" / "packages" / (names->file_stem + ".xml"),
                   MimePackageText(*names)) &&
         UpdateMimeDatabase(*data / "mime") &&
         WriteText(*data / "applications" / desktop_id, *entry) &&
         SetMimeAppsEntries(*config / "mimeapps.list", names->mime_type, desktop_id);
}

bool ClearFileAssociation(std::string_view suffix) {
  const std::optional<SuffixNames> names = Names(suffix);
  const std::optional<fs::path> config = HomeXdgFolder("XDG_CONFIG_HOME", ".config");
  return names && config &&
         SetMimeAppsEntries(*config / "mimeapps.list", names->mime_type, std::nullopt);
}

bool RestoreFileAssociation(std::string_view suffix) {
  const std::optional<SuffixNames> names = Names(suffix);
  const std::optional<fs::path> data = HomeXdgFolder("XDG_DATA_HOME", ".local/share");
  if (!names || !data) return false;
  const std::string package = AnsiPath(*data / "mime" / "packages" / (names->file_stem + ".xml"));
  if (!PathExists(package)) return true;
  return RemoveFile(package) && UpdateMimeDatabase(*data / "mime");
}

std::optional<std::string> ReadFileAssociation(std::string_view suffix) {
  const std::optional<SuffixNames> names = Names(suffix);
  if (!names) return std::nullopt;
  const XdgSearchFolders folders = XdgSearchFoldersOfEnvironment();
  if (!MimeTypeHasGlob(folders, names->mime_type, names->glob)) return std::nullopt;
  const std::optional<std::string> program = DefaultApplicationProgram(folders, names->mime_type);
  if (!program) return std::nullopt;
  return Utf8ToAnsi(*program);
}

}  // namespace hangar
