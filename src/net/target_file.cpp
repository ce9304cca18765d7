#include "net/target_file.h"

#include "common/native_path.h"

namespace hangar {

namespace fs = std::filesystem;

TargetFile::TargetFile(std::string_view ansi_path) : path_(NativePath(ansi_path)) {}

bool TargetFile::Create() {
  stream_.close();
  std::ofstream created(path_, std::ios::binary | std::ios::trunc);
  return created.is_open() && OpenForWriting();
}

bool TargetFile::SetSize(std::int64_t size) {
  // Resized while closed: some systems refuse to change the size of a file that a stream holds.
  stream_.close();
  std::error_code ec;
  fs::resize_file(path_, static_cast<std::uintmax_t>(size), ec);
  return !ec && OpenForWriting();
}

bool TargetFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  if (!stream_.is_open()) return false;
  stream_.seekp(offset);
  stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return stream_.good();
}

bool TargetFile::Close() {
  if (!stream_.is_open()) return true;
  stream_.close();
  return !stream_.fail();
}

void TargetFile::Remove() {
  stream_.close();
  std::error_code ec;
  fs::remove(path_, ec);
}

bool TargetFile::OpenForWriting() {
  // Unbuffered: each part's block goes to the file in one write, at its own offset.
  stream_.rdbuf()->pubsetbuf(nullptr, 0);
  stream_.open(path_, std::ios::binary | std::ios::in | std::ios::out);
  return stream_.is_open();
}

}  // namespace hangar
