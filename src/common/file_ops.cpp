#include "common/file_ops.h"

#include <fstream>
#include <random>
#include <system_error>

#include "common/ansi_text.h"
#include "common/native_path.h"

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

bool CreateFolders(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  const fs::path native = NativePath(path);
  fs::create_directories(native, ec);
  return fs::is_directory(native, ec);
}

bool DeleteFile(std::string_view path) {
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
  std::error_code ec;
  fs::remove_all(NativePath(path), ec);
  return !ec;
}

std::vector<FolderEntry> ListFolder(std::string_view path) {
  std::vector<FolderEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(NativePath(path), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind_ec;
    entries.push_back({AnsiPath(it->path().filename()), it->is_directory(kind_ec)});
  }
  return entries;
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
  // A folder opens as a stream on Linux and only fails, with an exception, when read.
  if (IsFolder(path)) return std::nullopt;
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteFileReplacing(std::string_view path, std::string_view bytes) {
  if (path.empty()) return false;
  const fs::path target = NativePath(path);
  // A name of its own for each write, so that two processes writing at once never share one.
  fs::path temporary = target;
  temporary += ".tmp~" + std::to_string(std::random_device{}());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, target, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

}  // namespace hangar
