#include "platform/file_hash.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace hangar {

std::vector<std::optional<std::string>> FilesSha256(const std::vector<std::string>& paths) {
  std::vector<std::optional<std::string>> hashes(paths.size());
  std::atomic<std::size_t> next{0};
  const auto hash_the_rest = [&] {
    for (std::size_t i = next++; i < paths.size(); i = next++) hashes[i] = FileSha256(paths[i]);
  };
  {
    // The calling thread is one of them; a single file needs no other.
    const std::size_t threads = std::min<std::size_t>(
        std::max(1U, std::thread::hardware_concurrency()), std::max<std::size_t>(paths.size(), 1));
    std::vector<std::jthread> helpers;
    for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back(hash_the_rest);
    hash_the_rest();
  }
  return hashes;
}

}  // namespace hangar
