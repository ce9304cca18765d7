#include "net/target_file.h"

#include "platform/native_path.h"

namespace hangar {

namespace fs = std::filesystem;

TargetFile::TargetFile(std::string_view ansi_path)
    : ansi_path_(ansi_path), path_(NativePath(ansi_path)) {}

bool TargetFile::Create() {
  file_.Close();
  // Created new, never opened as found: a link left at the name would otherwise have the
  // download truncate and overwrite whatever it points to.
  created_ = RemoveStale() && file_.Create(ansi_path_);
  return created_;
}

bool TargetFile::RemoveStale() const {
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(path_, ec).type();
  if (type == fs::file_type::not_found) return true;
  if (ec || (type != fs::file_type::regular && type != fs::file_type::symlink)) return false;
  return fs::remove(path_, ec) && !ec;
}

bool TargetFile::SetSize(std::int64_t size) { return file_.SetSize(size); }

bool TargetFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  return file_.WriteAt(offset, bytes);
}

bool TargetFile::Close() { return file_.Close(); }

void TargetFile::Remove() {
  file_.Close();
  if (!created_) return;
  created_ = false;
  std::error_code ec;
  fs::remove(path_, ec);
}

}  // namespace hangar
