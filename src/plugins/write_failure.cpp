/*
 * Works out, after a write or folder creation has failed, a likely cause from the present state of
 * the disk, and words it for the user.
 */
#include "plugins/write_failure.h"

#include "platform/file_ops.h"

namespace hangar {

WriteFailure WriteFailureOf(std::string_view path, std::uint64_t bytes) {
  if (NoRoomFor(path, bytes)) return WriteFailure::kDiskFull;
  // A folder at `path` fails this test and ends as kUnknown; this function does not return
  // kFolderInTheWay.
  if (PathExists(path) && !IsFolder(path)) return WriteFailure::kFileInUse;
  return WriteFailure::kUnknown;
}

WriteFailure FolderFailureOf(std::string_view path) {
  return NoRoomFor(path, 0) ? WriteFailure::kDiskFull : WriteFailure::kUnknown;
}

std::string WriteFailureNote(WriteFailure failure) {
  switch (failure) {
    case WriteFailure::kUnknown:
      return "";
    case WriteFailure::kDiskFull:
      return "（磁盘已满）";
    case WriteFailure::kFileInUse:
      return "（文件可能正被游戏或其他程序使用，或为只读）";
    case WriteFailure::kFolderInTheWay:
      return "（该位置是一个文件夹）";
  }
  return "";
}

}  // namespace hangar
