#include <filesystem>
#include <system_error>

#include "platform/run_directory.h"

namespace hangar {

std::string RunDirectory() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return ProgramFolder(program);
}

}  // namespace hangar
