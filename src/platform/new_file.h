// A file that this process creates itself and then writes at offsets through the handle of its
// creation. Nothing that stood at the name before is ever written: creation fails when any
// entry exists there, and a link there is not followed. A name that another program swaps for a
// link afterwards does not redirect the writes either.
#pragma once

#include <cstdint>
#include <string_view>

namespace hangar {

class NewFile {
 public:
  NewFile() = default;
  // Closes the file when it is still open.
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Creates `path` empty for writing (O_EXCL on POSIX, CREATE_NEW on Windows); false when
  // anything, a link included, already has that name, or it cannot be created.
  bool Create(std::string_view path);
  bool IsOpen() const { return handle_ != -1; }
  // Sets the file to `size` bytes, zeros where nothing was written yet.
  bool SetSize(std::int64_t size);
  // Writes all of `bytes` at `offset`.
  bool WriteAt(std::int64_t offset, std::string_view bytes);
  // False when the system reports that the last writes did not reach the file; true when the
  // file is not open.
  bool Close();

 private:
  // A file descriptor or a Windows file handle; -1 when no file is open.
  long long handle_ = -1;
};

}  // namespace hangar
