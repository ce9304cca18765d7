#include <filesystem>
#include <system_error>

#include "common/native_path.h"
#include "common/run_directory.h"

namespace hangar {

std::string RunDirectory() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // Without a trailing separator: a program in "/" has no folder text of its own, so that
  // R + "\tmp" can never name the system's /tmp.
  std::string folder = AnsiPath(program.parent_path());
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace hangar
