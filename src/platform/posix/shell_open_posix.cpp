#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/ansi_text.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
#include "platform/shell_open.h"

extern char** environ;

namespace hangar {

namespace fs = std::filesystem;

namespace {

// A scheme (a letter first, no separator), "://" and the rest.
bool IsWebAddress(std::string_view target) {
  const std::size_t pos = FindText(target, "://");
  if (pos <= 1 || !std::isalpha(static_cast<unsigned char>(target.front()))) return false;
  const std::string_view scheme = target.substr(0, pos - 1);
  return FindText(scheme, "\\") == 0 && FindText(scheme, "/") == 0;
}

bool EndsWithExe(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return extension == ".exe";
}

bool IsExecutableFile(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  const std::string folders(path);
  std::size_t begin = 0;
  while (begin <= folders.size()) {
    std::size_t end = folders.find(':', begin);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > begin ? folders.substr(begin, end - begin) : ".";
    if (IsExecutableFile(fs::path(folder) / program)) return true;
    begin = end + 1;
  }
  return false;
}

// This process's environment with `changes` ("NAME=value") in place of the variables of those
// names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    const std::string_view name_and_equals = variable.substr(0, variable.find('=') + 1);
    const bool changed = std::any_of(changes.begin(), changes.end(), [&](const std::string& c) {
      return c.starts_with(name_and_equals);
    });
    if (!changed) environment.emplace_back(variable);
  }
  environment.insert(environment.end(), changes.begin(), changes.end());
  return environment;
}

std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts the program in a session of its own, without a shell, with this process's environment
// and `environment_changes`, and leaves a thread behind to collect its exit so that no zombie
// remains.
bool SpawnDetached(std::vector<std::string> arguments, bool search_path,
                   const std::vector<std::string>& environment_changes = {}) {
  std::vector<std::string> environment = EnvironmentWith(environment_changes);
  const std::vector<char*> argv = NullTerminated(arguments);
  const std::vector<char*> envp = NullTerminated(environment);
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int result =
      search_path ? posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data())
                  : posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  if (result != 0) return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

// The native path of an existing file or folder, in a form that no program takes for an option;
// nothing when nothing is there. As with the shell of Windows nothing opens what is not there,
// where wine or xdg-open would only put up an error of their own.
std::optional<fs::path> ExistingTarget(std::string_view target) {
  fs::path native = NativePath(target);
  std::error_code ec;
  if (!fs::exists(native, ec)) return std::nullopt;
  // A relative name that starts with "-" would be taken for an option by wine or xdg-open.
  if (native.is_relative()) native = fs::path(".") / native;
  return native;
}

}  // namespace

bool ShellOpen(std::string_view target) {
  if (target.empty()) return false;
  if (IsWebAddress(target)) return SpawnDetached({"xdg-open", AnsiToUtf8(target)}, true);
  const std::optional<fs::path> native = ExistingTarget(target);
  if (!native) return false;
  if (EndsWithExe(*native) && IsOnPath("wine")) {
    return SpawnDetached({"wine", native->string()}, true);
  }
  if (IsExecutableFile(*native)) return SpawnDetached({native->string()}, false);
  return SpawnDetached({"xdg-open", native->string()}, true);
}

bool OpenWindowsProgram(std::string_view program) {
  const std::optional<fs::path> native = ExistingTarget(program);
  if (!native || !IsOnPath("wine")) return false;
  // WINEDLLOVERRIDES leaves out .NET (mscoree) and the browser engine (mshtml), whose installers
  // Wine would otherwise offer in English windows when it makes a new prefix.
  return SpawnDetached(
      {"wine", native->string()}, true,
      {"LC_ALL=zh_CN.UTF-8", "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="});
}

bool CanRunWindowsPrograms() { return IsOnPath("wine"); }

}  // namespace hangar
