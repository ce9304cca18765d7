#pragma once

#include <cstdint>

namespace hangar {

// A pseudo-random integer drawn uniformly from [low, high], both included, from a generator
// seeded from the clock.
std::int64_t RandomInRange(std::int64_t low, std::int64_t high);

}  // namespace hangar
