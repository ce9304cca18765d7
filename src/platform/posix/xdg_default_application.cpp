#include "platform/posix/xdg_default_application.h"

#include <cstdlib>

#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/posix/mime_apps_list.h"
#include "platform/posix/xdg_association_texts.h"
#include "platform/posix/xdg_folder.h"

namespace hangar {

namespace fs = std::filesystem;

namespace {

// "" for a file that is missing or cannot be read: the search goes on with the next one.
std::string FileText(const fs::path& file) {
  return ReadWholeFile(AnsiPath(file)).value_or(std::string());
}

// These files are UTF-8, whose multi-byte characters hold no ASCII byte, so unlike ANSI text they
// are split byte by byte. Empty parts are left out.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    if (end != 0) parts.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parts;
}

bool IsDesktopId(std::string_view id) {
  return id.size() > 8 && id.ends_with(".desktop") && id.find('/') == std::string_view::npos;
}

// The program of the entry when it is installed; the id comes from a file that anyone may have
// edited, and one that is not a plain file name is never looked up.
std::optional<std::string> InstalledProgram(const XdgSearchFolders& folders, std::string_view id) {
  if (!IsDesktopId(id)) return std::nullopt;
  for (const fs::path& data : folders.data) {
    const fs::path entry = data / "applications" / fs::path(id);
    std::error_code ec;
    if (!fs::is_regular_file(entry, ec)) continue;
    std::optional<std::string> program = DesktopEntryProgram(FileText(entry));
    if (!program || program->empty()) return std::nullopt;
    const fs::path path(*program);
    if (path.is_absolute() && !fs::exists(path, ec)) return std::nullopt;
    return program;
  }
  return std::nullopt;
}

// The program of the first installed one of the ids that the file's group lists for the type.
std::optional<std::string> FirstInstalled(const XdgSearchFolders& folders, const fs::path& file,
                                          std::string_view group, std::string_view mime_type) {
  const std::optional<std::string> ids = KeyFileValue(FileText(file), group, mime_type);
  for (const std::string& id : SplitAt(ids.value_or(std::string()), ';')) {
    if (std::optional<std::string> program = InstalledProgram(folders, id)) return program;
  }
  return std::nullopt;
}

// Every mimeapps.list in the order of precedence: the configuration folders, then the data
// folders' applications folders; in each the desktops' own lists before the common one.
std::vector<fs::path> MimeAppsLists(const XdgSearchFolders& folders) {
  std::vector<fs::path> places = folders.config;
  for (const fs::path& data : folders.data) places.push_back(data / "applications");
  std::vector<fs::path> lists;
  for (const fs::path& place : places) {
    for (const std::string& desktop : folders.desktops) {
      lists.push_back(place / (desktop + "-mimeapps.list"));
    }
    lists.push_back(place / "mimeapps.list");
  }
  return lists;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Whether a shared-mime-info database's globs2 file, of lines "weight:type:glob" perhaps followed
// by ":flags", gives the type the glob. The database keeps the globs that match without regard to
// case in lower case.
bool GlobsListTypeGlob(std::string_view globs2_text, std::string_view mime_type,
                       std::string_view glob) {
  const std::string wanted = AsciiLowerCase(std::string(mime_type) + ":" + std::string(glob));
  for (const std::string& line : SplitAt(globs2_text, '\n')) {
    const std::size_t colon = line.find(':');
    if (line.starts_with('#') || colon == std::string::npos) continue;
    const std::string entry = AsciiLowerCase(std::string_view(line).substr(colon + 1));
    if (entry == wanted || entry.starts_with(wanted + ":")) return true;
  }
  return false;
}

}  // namespace

XdgSearchFolders XdgSearchFoldersOfEnvironment() {
  const char* home_variable = std::getenv("HOME");
  const std::string home = home_variable != nullptr ? home_variable : "";
  XdgSearchFolders folders;
  if (std::optional<fs::path> config = XdgFolder("XDG_CONFIG_HOME", ".config", home)) {
    folders.config.push_back(*config);
  }
  for (fs::path& config : XdgFolderList("XDG_CONFIG_DIRS", "/etc/xdg")) {
    folders.config.push_back(std::move(config));
  }
  if (std::optional<fs::path> data = XdgFolder("XDG_DATA_HOME", ".local/share", home)) {
    folders.data.push_back(*data);
  }
  for (fs::path& data : XdgFolderList("XDG_DATA_DIRS", "/usr/local/share/:/usr/share/")) {
    folders.data.push_back(std::move(data));
  }
  const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
  for (const std::string& desktop : SplitAt(desktops != nullptr ? desktops : "", ':')) {
    folders.desktops.push_back(AsciiLowerCase(desktop));
  }
  return folders;
}

bool MimeTypeHasGlob(const XdgSearchFolders& folders, std::string_view mime_type,
                     std::string_view glob) {
  for (const fs::path& data : folders.data) {
    if (GlobsListTypeGlob(FileText(data / "mime" / "globs2"), mime_type, glob)) return true;
  }
  return false;
}

std::optional<std::string> DefaultApplicationProgram(const XdgSearchFolders& folders,
                                                     std::string_view mime_type) {
  const std::vector<fs::path> lists = MimeAppsLists(folders);
  for (const char* group : {"Default Applications", "Added Associations"}) {
    for (const fs::path& list : lists) {
      if (std::optional<std::string> program = FirstInstalled(folders, list, group, mime_type)) {
        return program;
      }
    }
  }
  for (const fs::path& data : folders.data) {
    const fs::path cache = data / "applications" / "mimeinfo.cache";
    if (std::optional<std::string> program =
            FirstInstalled(folders, cache, "MIME Cache", mime_type)) {
      return program;
    }
  }
  return std::nullopt;
}

}  // namespace hangar
