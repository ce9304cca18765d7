#include "platform/code_page.h"
#include "platform/native_path.h"

namespace hangar {

std::filesystem::path NativePath(std::string_view ansi_path) {
  std::string utf8 = AnsiToUtf8(ansi_path);
  for (char& c : utf8) {
    if (c == '\\') c = '/';
  }
  return std::filesystem::path(utf8);
}

std::string AnsiPath(const std::filesystem::path& path) { return Utf8ToAnsi(path.string()); }

}  // namespace hangar
