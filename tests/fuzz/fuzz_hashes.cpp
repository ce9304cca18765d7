// Any bytes as a record's hashes file: a list is taken only when every line is a hash and a name
// that stays inside the game, and what is taken is written back to the same list.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "plugins/file_hashes.h"
#include "plugins/game_layout.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::vector<hangar::FileHash>> hashes = hangar::ParseHashes(text);
  if (!hashes) return 0;
  for (const hangar::FileHash& hash : *hashes) {
    Check(hash.sha256.size() == 64);
    Check(hangar::IsSafeStoredName(hash.file));
  }
  Check(hangar::ParseHashes(hangar::HashesText(*hashes)) == hashes);
  return 0;
}
