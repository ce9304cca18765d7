#include "common/native_path.h"
#include "platform/windows/wide_text.h"

namespace hangar {

std::filesystem::path NativePath(std::string_view ansi_path) {
  return std::filesystem::path(AnsiToWide(ansi_path));
}

std::string AnsiPath(const std::filesystem::path& path) { return WideToAnsi(path.native()); }

}  // namespace hangar
