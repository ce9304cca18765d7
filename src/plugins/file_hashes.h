// The hashes of the files an install copied, res_zelt\<version>\<InstallTime>.hashes: one line a
// file, "<SHA-256 in hex>\t<name relative to res_mods\<version>>", beside the register whose form
// has no room for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

struct FileHash {
  std::string file;
  std::string sha256;

  friend bool operator==(const FileHash&, const FileHash&) = default;
};

std::string HashesText(const std::vector<FileHash>& hashes);
// Nothing for a text with a line that is not a hash and a safe name (IsSafeStoredName).
std::optional<std::vector<FileHash>> ParseHashes(std::string_view text);
// Nothing for a missing, unreadable or malformed file.
std::optional<std::vector<FileHash>> ReadHashes(std::string_view path);

}  // namespace hangar
