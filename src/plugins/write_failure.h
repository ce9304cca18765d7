// Why a change to the game's files could not be written, as far as can be told afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hangar {

enum class WriteFailure {
  kUnknown,         // nothing more can be told
  kDiskFull,        // the volume has no room left
  kFileInUse,       // a file there could not be replaced: on Windows the game holds its files open
  kFolderInTheWay,  // a folder stands where the file belongs
};

// Why writing `bytes` to `path` failed: the volume has no room left for them, or a file is there
// to be replaced.
WriteFailure WriteFailureOf(std::string_view path, std::uint64_t bytes);
// Why a folder could not be made: only a full disk can be told.
WriteFailure FolderFailureOf(std::string_view path);

// Chinese (UTF-8), to follow the message that names the path: the cause in full-width
// parentheses, "（磁盘已满）" say; empty for kUnknown.
std::string WriteFailureNote(WriteFailure failure);

// For a change that failed and could not be taken back whole: that the next program finishes
// taking it back, to be followed by the journal's path. UTF-8.
inline constexpr std::string_view kUnfinishedUndo =
    "未能完全撤销：有文件可能正被游戏或其他程序使用，请关闭游戏后重试，下次打开时将继续撤销：";

}  // namespace hangar
