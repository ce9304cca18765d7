#include <filesystem>
#include <system_error>

#include "common/file_ops.h"
#include "common/native_path.h"

namespace hangar {

bool CopyFileOverwrite(std::string_view from, std::string_view to) {
  std::error_code ec;
  return std::filesystem::copy_file(NativePath(from), NativePath(to),
                                    std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace hangar
