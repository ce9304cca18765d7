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

}  // namespace hangar
