#include "platform/native_path.h"
#include "platform/windows/long_path.h"
#include "platform/windows/wide_text.h"

namespace hangar {

std::filesystem::path NativePath(std::string_view ansi_path) {
  std::wstring wide = AnsiToWide(ansi_path);
  if (wide.size() >= kLongPathFrom) return LongPath(wide);
  return wide;
}

std::string AnsiPath(const std::filesystem::path& path) {
  return WideToAnsi(WithoutLongPathPrefix(path.native()));
}

}  // namespace hangar
