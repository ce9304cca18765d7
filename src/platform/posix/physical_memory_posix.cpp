#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/physical_memory.h"

namespace hangar {

namespace {

// The bytes of a line "<name>   16315412 kB" of /proc/meminfo; nothing for another line.
std::optional<std::uint64_t> FieldBytes(std::string_view line, std::string_view name) {
  if (!line.starts_with(name)) return std::nullopt;
  line.remove_prefix(name.size());
  line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  std::uint64_t kibibytes = 0;
  if (std::from_chars(line.data(), line.data() + line.size(), kibibytes).ec != std::errc()) {
    return std::nullopt;
  }
  return kibibytes * 1024;
}

}  // namespace

std::optional<PhysicalMemory> ReadSystemMemory() {
  std::ifstream file("/proc/meminfo");
  std::optional<std::uint64_t> total;
  std::optional<std::uint64_t> available;
  for (std::string line; std::getline(file, line);) {
    if (!total) total = FieldBytes(line, "MemTotal:");
    if (!available) available = FieldBytes(line, "MemAvailable:");
  }
  if (!total || !available) return std::nullopt;
  return PhysicalMemory{.total_bytes = *total, .available_bytes = *available};
}

}  // namespace hangar
