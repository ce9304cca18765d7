#include "plugins/write_failure.h"

#include "platform/file_ops.h"

namespace hangar {

std::string WriteFailureNote(std::string_view path, std::uint64_t bytes) {
  if (NoRoomFor(path, bytes)) return "（磁盘已满）";
  if (PathExists(path) && !IsFolder(path)) return "（" + std::string(kFileInUse) + "）";
  return "";
}

std::string FolderFailureNote(std::string_view path) {
  return NoRoomFor(path, 0) ? "（磁盘已满）" : "";
}

}  // namespace hangar
