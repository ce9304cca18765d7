#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// The program file that a search of PATH finds first, as execvp would find it.
std::optional<fs::path> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  const std::string folders(path);
  std::size_t begin = 0;
  while (begin <= folders.size()) {
    std::size_t end = folders.find(':', begin);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > begin ? folders.substr(begin, end - begin) : ".";
    const fs::path candidate = fs::path(folder) / program;
    if (IsExecutableFile(candidate)) return candidate;
    begin = end + 1;
  }
  return std::nullopt;
}

bool IsOnPath(const std::string& program) { return FindOnPath(program).has_value(); }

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

// In the child between fork and exec only async-signal-safe calls are made: the middle child
// forks the program and ends at once; the program starts a session, and reports the error of an
// exec that failed through `report`, which closes on a successful exec.
[[noreturn]] void RunInGrandchild(char* const* argv, char* const* envp, int report) {
  const pid_t program = fork();
  if (program > 0) _exit(0);
  if (program == 0) {
    setsid();
    execve(argv[0], argv, envp);
  }
  // The fork or the exec failed.
  const int error = errno;
  [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
  _exit(127);
}

// Starts the program file argv[0] without a shell, with this process's environment and
// `environment_changes`, in a session of its own. It runs as a grandchild that the system adopts,
// so that no thread of ours waits for it and no zombie remains. False when it did not start.
bool SpawnDetached(std::vector<std::string> arguments,
                   const std::vector<std::string>& environment_changes = {}) {
  std::vector<std::string> environment = EnvironmentWith(environment_changes);
  const std::vector<char*> argv = NullTerminated(arguments);
  const std::vector<char*> envp = NullTerminated(environment);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t middle = fork();
  if (middle == 0) {
    close(report[0]);
    RunInGrandchild(argv.data(), envp.data(), report[1]);
  }
  close(report[1]);
  bool started = false;
  if (middle > 0) {
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Nothing to read once the program's exec closed the pipe; an error number otherwise.
    int error = 0;
    ssize_t got = 0;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    started = got == 0;
  }
  close(report[0]);
  return started;
}

// SpawnDetached for a program found through PATH.
bool SpawnFromPath(std::vector<std::string> arguments,
                   const std::vector<std::string>& environment_changes = {}) {
  const std::optional<fs::path> program = FindOnPath(arguments.front());
  if (!program) return false;
  arguments.front() = program->string();
  return SpawnDetached(std::move(arguments), environment_changes);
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
  if (IsWebAddress(target)) return SpawnFromPath({"xdg-open", AnsiToUtf8(target)});
  const std::optional<fs::path> native = ExistingTarget(target);
  if (!native) return false;
  if (EndsWithExe(*native) && IsOnPath("wine")) {
    return SpawnFromPath({"wine", native->string()});
  }
  if (IsExecutableFile(*native)) return SpawnDetached({native->string()});
  return SpawnFromPath({"xdg-open", native->string()});
}

bool OpenWindowsProgram(std::string_view program) {
  const std::optional<fs::path> native = ExistingTarget(program);
  if (!native || !IsOnPath("wine")) return false;
  // WINEDLLOVERRIDES leaves out .NET (mscoree) and the browser engine (mshtml), whose installers
  // Wine would otherwise offer in English windows when it makes a new prefix.
  return SpawnFromPath({"wine", native->string()}, {"LC_ALL=zh_CN.UTF-8", "WINEDEBUG=-all",
                                                    "WINEDLLOVERRIDES=mscoree,mshtml="});
}

bool CanRunWindowsPrograms() { return IsOnPath("wine"); }

}  // namespace hangar
