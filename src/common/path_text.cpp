#include "common/path_text.h"

#include "common/ansi_text.h"

namespace hangar {

bool EndsWithSeparator(std::string_view text) {
  const std::size_t last = LastCharacterStart(text);
  return last != std::string_view::npos && (text[last] == '\\' || text[last] == '/');
}

bool IsPlainFolderName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A lead byte without its trail byte would join whatever is appended to the name.
  const std::size_t last = LastCharacterStart(name);
  if (IsLeadByte(name[last]) && last + 1 == name.size()) return false;
  if (name.back() == ' ' || name.back() == '.') return false;
  for (const char reserved : std::string_view("\\/:*?\"<>|")) {
    if (FindText(name, std::string_view(&reserved, 1)) != 0) return false;
  }
  // Control bytes are never the trail byte of a double-byte character.
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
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
