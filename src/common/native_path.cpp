#include "common/native_path.h"

#include "common/ansi_text.h"

namespace hangar {

bool EndsWithSeparator(std::string_view text) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); i += IsLeadByte(text[i]) ? 2 : 1) last = i;
  return last != std::string_view::npos && (text[last] == '\\' || text[last] == '/');
}

bool IsUnsafeRelativePath(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/') return true;
  if (name.size() >= 2 && name[1] == ':') return true;
  for (const std::string& part : SplitText(ReplaceAll(name, "/", "\\"), '\\')) {
    if (part == "..") return true;
  }
  return false;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!EndsWithSeparator(path)) path.push_back('\\');
  path.append(name);
  return path;
}

}  // namespace hangar
