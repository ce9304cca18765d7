#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/native_path.h"
#include "platform/new_file.h"

namespace hangar {

NewFile::~NewFile() { Close(); }

bool NewFile::Create(std::string_view path) {
  Close();
  // With O_CREAT, O_EXCL fails on any existing entry, a dangling link included, so no link is
  // ever followed.
  handle_ = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return IsOpen();
}

bool NewFile::SetSize(std::int64_t size) {
  return IsOpen() && ::ftruncate(static_cast<int>(handle_), static_cast<off_t>(size)) == 0;
}

bool NewFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  if (!IsOpen()) return false;
  while (!bytes.empty()) {
    const ssize_t count =
        ::pwrite(static_cast<int>(handle_), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
    offset += count;
  }
  return true;
}

bool NewFile::Close() {
  if (!IsOpen()) return true;
  return ::close(static_cast<int>(std::exchange(handle_, -1))) == 0;
}

}  // namespace hangar
