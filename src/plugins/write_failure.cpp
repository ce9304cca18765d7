#include "plugins/write_failure.h"

#include "common/file_ops.h"

namespace hangar {

std::string FullDiskNote(std::string_view path, std::uint64_t bytes) {
  return NoRoomFor(path, bytes) ? "（磁盘已满）" : "";
}

}  // namespace hangar
