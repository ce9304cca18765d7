#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "common/ansi_text.h"
#include "platform/process_by_name.h"

namespace hangar {

namespace fs = std::filesystem;

namespace {

// The id of a process folder of /proc; nothing for the other entries there.
std::optional<pid_t> ProcessId(const fs::path& entry) {
  const std::string name = entry.filename().string();
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return pid;
}

// The last part of a path in either separator: Wine shows a Windows program by its Windows path.
std::string_view FileNamePart(std::string_view path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// `utf8_name` is the file name of the process's executable or, when the executable is Wine's
// loader, of the Windows program that Wine puts first on the process's command line.
bool RunsProgramNamed(const fs::path& process, std::string_view utf8_name) {
  std::error_code error;
  const std::string executable = fs::read_symlink(process / "exe", error).filename().string();
  if (error) return false;
  if (EqualsIgnoringCase(executable, utf8_name)) return true;
  if (!executable.starts_with("wine")) return false;
  std::ifstream command_line(process / "cmdline");
  std::string program;
  std::getline(command_line, program, '\0');
  return EqualsIgnoringCase(FileNamePart(program), utf8_name);
}

}  // namespace

bool EndFirstProcessNamed(std::string_view file_name) {
  const std::string utf8_name = AnsiToUtf8(file_name);
  std::error_code error;
  for (fs::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::optional<pid_t> pid = ProcessId(entry->path());
    if (!pid || *pid == getpid() || !RunsProgramNamed(entry->path(), utf8_name)) continue;
    // SIGTERM: Wine ends the Windows program on it with exit code 0, as TerminateProcess(0)
    // would on Windows.
    return kill(*pid, SIGTERM) == 0;
  }
  return false;
}

}  // namespace hangar
