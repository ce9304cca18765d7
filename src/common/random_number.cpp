/*
 * Builds a fresh generator for each draw, so no generator state passes between calls.
 */
#include "common/random_number.h"

#include <chrono>
#include <random>

namespace hangar {

std::int64_t RandomInRange(std::int64_t low, std::int64_t high) {
  std::mt19937_64 generator(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      std::random_device{}());
  // Needs low <= high; otherwise the distribution's behaviour is undefined.
  return std::uniform_int_distribution<std::int64_t>(low, high)(generator);
}

}  // namespace hangar
