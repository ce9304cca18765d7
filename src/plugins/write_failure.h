// Why a change to the game's files could not be written, as far as can be told afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hangar {

// To follow the message that names the path, in UTF-8: "（磁盘已满）" when the volume of `path` has
// no room left for `bytes`; that the file may be in use when one is there to be replaced (on
// Windows, the game holds its files open); empty otherwise.
std::string WriteFailureNote(std::string_view path, std::uint64_t bytes);
// The same for a folder that could not be made: "（磁盘已满）" or nothing.
std::string FolderFailureNote(std::string_view path);

// For a change that failed and could not be taken back whole: that the next program finishes
// taking it back, to be followed by the journal's path. UTF-8.
inline constexpr std::string_view kUnfinishedUndo =
    "未能完全撤销：有文件可能正被游戏或其他程序使用，请关闭游戏后重试，下次打开时将继续撤销：";

// Why a file that is there could not be replaced, moved or removed, in UTF-8.
inline constexpr std::string_view kFileInUse = "文件可能正被游戏或其他程序使用，或为只读";

}  // namespace hangar
