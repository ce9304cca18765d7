#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/native_path.h"
#include "platform/process_by_path.h"
#include "platform/resolved_path.h"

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

// The program file that the process runs, as its final path. For Wine's loader it is the
// Windows program that Wine was given, which Wine keeps first on the process's command line,
// taken from the folder the process was started in when it is relative. A program given in
// Windows form names no file here and matches nothing.
std::optional<fs::path> ProgramOf(const fs::path& process) {
  std::error_code error;
  fs::path image = fs::read_symlink(process / "exe", error);
  if (error) return std::nullopt;
  if (image.filename().string().starts_with("wine")) {
    std::ifstream command_line(process / "cmdline");
    std::string program;
    std::getline(command_line, program, '\0');
    if (program.empty()) return std::nullopt;
    image = fs::read_symlink(process / "cwd", error) / program;
    if (error) return std::nullopt;
  }
  return ResolvedPath(image);
}

}  // namespace

bool EndProcessRunning(std::string_view program_path) {
  const std::optional<fs::path> program = ResolvedPath(NativePath(program_path));
  if (!program) return false;
  std::error_code error;
  for (fs::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::optional<pid_t> pid = ProcessId(entry->path());
    if (!pid || *pid == getpid() || ProgramOf(entry->path()) != program) continue;
    // SIGTERM: Wine ends the Windows program on it with exit code 0, as TerminateProcess(0)
    // would on Windows.
    return kill(*pid, SIGTERM) == 0;
  }
  return false;
}

}  // namespace hangar
