// The announcement's text from the maker's site: "title&heading&lines&button", the lines split
// at "#". All ANSI; "&" and "#" are never part of a double-byte character.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

// `text` split from the left at each `separator`: a part between two adjacent separators is an
// empty part and counts, an empty part after a final separator does not, and the parts after
// the first `limit` are dropped.
std::vector<std::string> SplitParts(std::string_view text, char separator,
                                    std::size_t limit = std::numeric_limits<std::size_t>::max());

// The text box's content for the lines field: each line split at "#", followed by CR LF.
std::string NoticeLines(std::string_view lines_field);

}  // namespace hangar
