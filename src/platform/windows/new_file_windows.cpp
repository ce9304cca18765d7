#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/native_path.h"
#include "platform/new_file.h"

namespace hangar {

namespace {

HANDLE HandleOf(long long handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

NewFile::~NewFile() { Close(); }

bool NewFile::Create(std::string_view path) {
  Close();
  // CREATE_NEW fails on any existing entry, a link or a junction included, so none is followed.
  // A viewer or a virus scanner may open the file while it is written.
  const HANDLE file =
      CreateFileW(NativePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<long long>(file);
  return true;
}

bool NewFile::SetSize(std::int64_t size) {
  if (!IsOpen()) return false;
  LARGE_INTEGER end{};
  end.QuadPart = size;
  return SetFilePointerEx(HandleOf(handle_), end, nullptr, FILE_BEGIN) &&
         SetEndOfFile(HandleOf(handle_));
}

bool NewFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  if (!IsOpen()) return false;
  while (!bytes.empty()) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(HandleOf(handle_), bytes.data(), chunk, &written, &at) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
    offset += written;
  }
  return true;
}

bool NewFile::Close() {
  if (!IsOpen()) return true;
  return CloseHandle(HandleOf(std::exchange(handle_, -1))) != 0;
}

}  // namespace hangar
