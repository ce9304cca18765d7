#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/file_ops.h"
#include "platform/native_path.h"

namespace hangar {

bool CopyFileOverwrite(std::string_view from, std::string_view to) {
  std::error_code ec;
  return std::filesystem::copy_file(NativePath(from), NativePath(to),
                                    std::filesystem::copy_options::overwrite_existing, ec);
}

bool LinkOrCopyFile(std::string_view from, std::string_view to) {
  const std::filesystem::path source = NativePath(from);
  const std::filesystem::path target = NativePath(to);
  if (::link(source.c_str(), target.c_str()) == 0) return true;
  std::error_code ec;
  return !std::filesystem::exists(target, ec) && std::filesystem::copy_file(source, target, ec);
}

}  // namespace hangar
