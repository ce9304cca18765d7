// Registers of game versions other than the current one: the records a player still has after
// the game moved to a new version.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hangar {

struct VersionRecordCount {
  std::string version;  // ANSI
  int records = 0;
};

// Every register G\res_zelt\<version>.xml other than the current version's that holds records,
// with their number, in version order.
std::vector<VersionRecordCount> OtherVersionRecordCounts(std::string_view game_directory,
                                                         std::string_view current_version);

// ANSI: "当前版本 X 没有插件记录；版本 Y 有 N 个插件" with every other version, joined by "，";
// empty when there is none.
std::string OtherVersionsNotice(std::string_view current_version,
                                const std::vector<VersionRecordCount>& others);

}  // namespace hangar
