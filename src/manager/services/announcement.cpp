/*
 * Cuts the announcement text into parts and joins its lines for the text box.
 */
#include "manager/services/announcement.h"

namespace hangar {

std::vector<std::string> SplitParts(std::string_view text, char separator, std::size_t limit) {
  std::vector<std::string> parts;
  while (parts.size() < limit && !text.empty()) {
    const std::size_t end = text.find(separator);
    parts.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    // Skips the separator too: "a&&b&" gives "a", "" and "b", then the text is empty and the loop
    // ends.
    text.remove_prefix(end + 1);
  }
  return parts;
}

std::string NoticeLines(std::string_view lines_field) {
  std::string content;
  for (const std::string& line : SplitParts(lines_field, '#')) content += line + "\r\n";
  return content;
}

}  // namespace hangar
