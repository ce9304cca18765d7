#include "platform/owned_name.h"

#include <charconv>

#include "common/path_text.h"
#include "platform/file_ops.h"
#include "platform/process.h"

namespace hangar {

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string OwnedName(std::string_view prefix, std::uint64_t number) {
  return std::string(prefix) + std::to_string(CurrentProcessId()) + "-" + std::to_string(number);
}

std::optional<long> OwnerOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view id = name.substr(0, dash);
  if (!AllDigits(id) || !AllDigits(name.substr(dash + 1))) return std::nullopt;
  long owner = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), owner);
  if (error != std::errc() || end != id.data() + id.size()) return std::nullopt;
  return owner;
}

void RemoveLeftoversOfEndedRuns(std::string_view folder, std::string_view prefix) {
  for (const FolderEntry& entry : ListFolder(folder)) {
    const std::optional<long> owner = OwnerOf(entry.name, prefix);
    if (!owner || *owner == CurrentProcessId() || ProcessIsRunning(*owner)) continue;
    const std::string path = JoinPath(folder, entry.name);
    if (entry.is_folder) {
      DeleteTree(path);
    } else {
      RemoveFile(path);
    }
  }
}

}  // namespace hangar
