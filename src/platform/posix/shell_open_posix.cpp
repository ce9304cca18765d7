#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/ansi_text.h"
#include "common/native_path.h"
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

// Starts the program in a session of its own, without a shell, and leaves a thread behind to
// collect its exit so that no zombie remains.
bool SpawnDetached(const std::vector<std::string>& arguments, bool search_path) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int result = search_path
                         ? posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ)
                         : posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace

bool ShellOpen(std::string_view target) {
  if (target.empty()) return false;
  if (IsWebAddress(target)) return SpawnDetached({"xdg-open", AnsiToUtf8(target)}, true);
  fs::path native = NativePath(target);
  // As the shell of Windows does: nothing opens a file that is not there, and wine or xdg-open
  // would only put up an error of their own.
  std::error_code ec;
  if (!fs::exists(native, ec)) return false;
  // A relative name that starts with "-" would be taken for an option by wine or xdg-open.
  if (native.is_relative()) native = fs::path(".") / native;
  if (EndsWithExe(native) && IsOnPath("wine")) {
    return SpawnDetached({"wine", native.string()}, true);
  }
  if (IsExecutableFile(native)) return SpawnDetached({native.string()}, false);
  return SpawnDetached({"xdg-open", native.string()}, true);
}

bool CanRunWindowsPrograms() { return IsOnPath("wine"); }

}  // namespace hangar
