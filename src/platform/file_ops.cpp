#include "platform/file_ops.h"

#include <system_error>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "platform/file_io.h"
#include "platform/folder_tree.h"
#include "platform/native_path.h"

namespace hangar {

namespace fs = std::filesystem;

bool PathExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::exists(NativePath(path), ec);
}

bool IsFolder(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(NativePath(path), ec);
}

bool CreateFolder(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::create_directory(NativePath(path), ec);
}

// One level at a time on ANSI paths: std::filesystem takes the long form of a Windows path apart
// wrongly when it looks for the parents.
bool CreateFolders(std::string_view path) {
  if (path.empty()) return false;
  if (IsFolder(path)) return true;
  const std::string parent = ParentFolder(path);
  if (!parent.empty() && parent != path && !CreateFolders(parent)) return false;
  return CreateFolder(path) || IsFolder(path);
}

bool RemoveFile(std::string_view path) {
  std::error_code ec;
  const fs::path native = NativePath(path);
  if (path.empty() || fs::is_directory(fs::symlink_status(native, ec))) return false;
  return fs::remove(native, ec);
}

namespace {

bool IsBareDriveOrRoot(std::string_view path) {
  if (path == "\\" || path == "/") return true;
  if (path.size() < 2 || path.size() > 3 || path[1] != ':') return false;
  return path.size() == 2 || path[2] == '\\' || path[2] == '/';
}

}  // namespace

bool DeleteTree(std::string_view path) {
  const std::size_t first = path.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  path.remove_prefix(first);
  if (IsBareDriveOrRoot(path)) return false;
  return RemoveTree(path);
}

std::vector<FolderEntry> ListFolder(std::string_view path) {
  return ReadFolder(path).value_or(std::vector<FolderEntry>());
}

std::string FindEntryIgnoringCase(std::string_view folder, std::string_view name) {
  const std::string exact = JoinPath(folder, name);
  if (PathExists(exact)) return exact;
  for (const FolderEntry& entry : ListFolder(folder)) {
    if (EqualsIgnoringCase(entry.name, name)) return JoinPath(folder, entry.name);
  }
  return exact;
}

std::optional<std::string> ReadWholeFile(std::string_view path) {
  return ReadRegularFile(path, kMaxWholeFileBytes);
}

bool NoRoomFor(std::string_view path, std::uint64_t bytes) {
  // A file takes whole blocks, and the file system's own records some more.
  constexpr std::uint64_t kSlack = std::uint64_t{64} << 10;
  std::error_code ec;
  fs::path folder = NativePath(path);
  while (!folder.empty() && !fs::is_directory(folder, ec)) {
    if (folder == folder.parent_path()) return false;
    folder = folder.parent_path();
  }
  const fs::space_info space = fs::space(folder.empty() ? fs::path(".") : folder, ec);
  return !ec && space.available < bytes + kSlack;
}

std::uint64_t FileSizeOf(std::string_view path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(NativePath(path), ec);
  return ec ? 0 : size;
}

}  // namespace hangar
