#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/file_io.h"
#include "platform/native_path.h"

namespace hangar {

namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (Opened()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool Opened() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now, for a caller that needs the result of the close.
  bool Close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

 private:
  HANDLE handle_;
};

// What a virus scanner or an indexer takes to let go of a file it has just opened.
constexpr int kRenameAttempts = 10;
constexpr DWORD kRenamePauseMs = 100;

}  // namespace

std::optional<std::string> ReadRegularFile(std::string_view path, std::uint64_t max_bytes) {
  // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; opening a pipe or a device does
  // not wait, and its type refuses it below.
  const Handle file(CreateFileW(NativePath(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file.Opened() || GetFileType(file.get()) != FILE_TYPE_DISK ||
      !GetFileSizeEx(file.get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > max_bytes) {
    return std::nullopt;
  }
  std::string bytes;
  // Room for the whole file at once: a large file read into a growing text would be copied over
  // and over.
  bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[1 << 16];
  // The size may grow while the file is read: the limit holds for what is read, too.
  while (true) {
    DWORD count = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr)) return std::nullopt;
    if (count == 0) return bytes;
    if (bytes.size() + count > max_bytes) return std::nullopt;
    bytes.append(buffer, count);
  }
}

bool WriteFileToDisk(std::string_view path, std::string_view bytes) {
  Handle file(CreateFileW(NativePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Opened()) return false;
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return FlushFileBuffers(file.get()) && file.Close();
}

bool FlushFilesToDisk(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    Handle file(CreateFileW(NativePath(path).c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Opened() || !FlushFileBuffers(file.get())) return false;
  }
  return true;
}

bool RenameReplacing(std::string_view from, std::string_view to) {
  const std::wstring native_from = NativePath(from).wstring();
  const std::wstring native_to = NativePath(to).wstring();
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(native_from.c_str(), native_to.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = GetLastError();
    if (attempt == kRenameAttempts ||
        (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)) {
      return false;
    }
    Sleep(kRenamePauseMs);
  }
}

bool IsReadOnlyFile(std::string_view path) {
  const DWORD attributes = GetFileAttributesW(NativePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool CanCreateFilesIn(std::string_view folder) {
  const std::wstring native = NativePath(folder).wstring();
  const DWORD attributes = GetFileAttributesW(native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return false;
  }
  // Named for this thread of this process, so that two checks at once do not meet; the system
  // removes it with its last handle, whatever happens to the process.
  const std::wstring probe = native + L"\\.write-check-" + std::to_wstring(GetCurrentProcessId()) +
                             L"-" + std::to_wstring(GetCurrentThreadId());
  const Handle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file.Opened();
}

}  // namespace hangar
