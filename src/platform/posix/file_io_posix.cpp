#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <utility>

#include "platform/file_io.h"
#include "platform/native_path.h"

namespace hangar {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  // Closes now, for a caller that needs the result of the close.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> ReadRegularFile(std::string_view path, std::uint64_t max_bytes) {
  const std::string native = NativePath(path).string();
  struct stat info {};
  // Checked before the open: opening a FIFO for reading waits until a writer comes.
  if (::stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // Without blocking even when the file was swapped for a FIFO since the check.
  const Descriptor file(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > max_bytes) {
    return std::nullopt;
  }
  std::string bytes;
  // Room for the whole file at once: a large file read into a growing text would be copied over
  // and over.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  // The size may grow while the file is read: the limit holds for what is read, too.
  while (true) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) return bytes;
    if (bytes.size() + static_cast<std::size_t>(count) > max_bytes) return std::nullopt;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

bool WriteFileToDisk(std::string_view path, std::string_view bytes) {
  Descriptor file(::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) return false;
  while (!bytes.empty()) {
    const ssize_t count = ::write(file.get(), bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return ::fsync(file.get()) == 0 && file.Close();
}

bool FlushFilesToDisk(const std::vector<std::string>& paths) {
  std::set<dev_t> flushed;
  for (const std::string& path : paths) {
    Descriptor file(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return false;
    // One call writes out the whole volume, however many files of it were written.
    if (flushed.insert(info.st_dev).second && ::syncfs(file.get()) != 0) return false;
  }
  return true;
}

bool RenameReplacing(std::string_view from, std::string_view to) {
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool IsReadOnlyFile(std::string_view path) {
  const std::string native = NativePath(path).string();
  struct stat info {};
  if (::stat(native.c_str(), &info) != 0) return false;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(native.c_str(), W_OK) != 0;
}

bool CanCreateFilesIn(std::string_view folder) {
  const std::string native = NativePath(folder).string();
  struct stat info {};
  // With the effective ids, which are the ones a later create is checked against.
  return ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::faccessat(AT_FDCWD, native.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace hangar
