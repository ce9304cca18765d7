#include "platform/posix/mime_apps_list.h"

#include <cstddef>
#include <vector>

namespace hangar {

namespace {

// The file is UTF-8 and its syntax ASCII, so lines and keys are found byte by byte.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

bool IsGroupLine(std::string_view line) { return Trimmed(line).starts_with('['); }

std::string_view KeyOf(std::string_view line) {
  const std::size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
}

}  // namespace

std::string WithMimeAppsEntry(std::string_view text, std::string_view group, std::string_view key,
                              std::optional<std::string_view> value) {
  const std::string header = "[" + std::string(group) + "]";
  const std::string entry = std::string(key) + "=" + std::string(value.value_or(""));
  std::vector<std::string> kept;
  bool in_group = false;
  bool group_seen = false;
  bool written = false;
  std::size_t group_end = 0;
  for (std::string& line : Lines(text)) {
    if (IsGroupLine(line)) {
      in_group = Trimmed(line) == header;
      group_seen = group_seen || in_group;
    } else if (in_group && KeyOf(line) == key) {
      if (value && !written) kept.push_back(entry);
      written = written || value.has_value();
      continue;
    }
    kept.push_back(std::move(line));
    if (in_group && !Trimmed(kept.back()).empty()) group_end = kept.size();
  }
  if (value && !written) {
    if (!group_seen) {
      kept.push_back(header);
      group_end = kept.size();
    }
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(group_end), entry);
  }
  std::string result;
  for (const std::string& line : kept) result += line + "\n";
  return result;
}

std::optional<std::string> KeyFileValue(std::string_view text, std::string_view group,
                                        std::string_view key) {
  const std::string header = "[" + std::string(group) + "]";
  bool in_group = false;
  for (const std::string& line : Lines(text)) {
    if (IsGroupLine(line)) {
      in_group = Trimmed(line) == header;
    } else if (in_group && KeyOf(line) == key) {
      return std::string(Trimmed(std::string_view(line).substr(line.find('=') + 1)));
    }
  }
  return std::nullopt;
}

}  // namespace hangar
