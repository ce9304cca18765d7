#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/path_text.h"
#include "platform/native_path.h"
#include "platform/posix/xdg_folder.h"
#include "platform/special_folders.h"

namespace hangar {

namespace fs = std::filesystem;

namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = EnvironmentValue("HOME");
  if (!home.empty()) return home;
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    home = found->pw_dir;
  }
  return home;
}

// The desktop entry of the XDG user-dirs file: XDG_DESKTOP_DIR="$HOME/Desktop" or an
// absolute path in quotes.
std::optional<fs::path> DesktopFromUserDirs(const std::string& home) {
  const std::optional<fs::path> config_home = XdgFolder("XDG_CONFIG_HOME", ".config", home);
  if (!config_home) return std::nullopt;
  std::ifstream file(*config_home / "user-dirs.dirs");
  const std::string prefix = "XDG_DESKTOP_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    const std::size_t value_start = start + prefix.size();
    const std::size_t value_end = line.find('"', value_start);
    if (value_end == std::string::npos) return std::nullopt;
    std::string value = line.substr(value_start, value_end - value_start);
    if (value.rfind("$HOME", 0) == 0) {
      value = home + value.substr(5);
    } else if (value.empty() || value.front() != '/') {
      return std::nullopt;
    }
    return fs::path(value);
  }
  return std::nullopt;
}

std::string WithTrailingSeparator(const fs::path& folder) {
  std::string text = AnsiPath(folder);
  if (!EndsWithSeparator(text)) text.push_back('/');
  return text;
}

std::string UserBaseFolder(const char* variable, const char* under_home) {
  const std::optional<fs::path> folder = XdgFolder(variable, under_home, HomeFolder());
  return folder ? WithTrailingSeparator(*folder) : std::string();
}

}  // namespace

std::string DesktopFolder() {
  const std::string home = HomeFolder();
  const std::optional<fs::path> desktop = DesktopFromUserDirs(home);
  return WithTrailingSeparator(desktop ? *desktop : fs::path(home) / "Desktop");
}

std::string TempFolder() {
  const std::string tmpdir = EnvironmentValue("TMPDIR");
  return WithTrailingSeparator(tmpdir.empty() ? fs::path("/tmp") : fs::path(tmpdir));
}

std::string UserConfigFolder() { return UserBaseFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserCacheFolder() { return UserBaseFolder("XDG_CACHE_HOME", ".cache"); }

}  // namespace hangar
