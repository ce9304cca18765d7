// Reading the files of the XDG key-file syntax (mimeapps.list, mimeinfo.cache, desktop entries),
// and changing one entry of the user's mimeapps.list, a file that people edit by hand: every
// other line, comments and unknown groups included, stays as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

// The text with the entry `key` of the group `group` ("Default Applications") set to `value`,
// or removed for nothing. A missing group is added at the end; a missing entry at the end of its
// group.
std::string WithMimeAppsEntry(std::string_view text, std::string_view group, std::string_view key,
                              std::optional<std::string_view> value);

// The value of the first entry `key` of the group `group`, without the blanks around it; nothing
// when the group has no such entry.
std::optional<std::string> KeyFileValue(std::string_view text, std::string_view group,
                                        std::string_view key);

}  // namespace hangar
