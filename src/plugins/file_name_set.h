// Names of files inside res_mods compared as Windows compares them: without regard to the case of
// ASCII letters.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/ansi_text.h"

namespace hangar {

struct FileNameEqual {
  bool operator()(const std::string& a, const std::string& b) const {
    return EqualsIgnoringCase(a, b);
  }
};

// Names that FileNameEqual takes for one must hash alike. Setting bit 0x20 of every byte makes the
// two cases of a letter one byte; that it also merges some other bytes, a trail byte among them,
// only puts more names in one bucket, where FileNameEqual, which steps over double-byte
// characters, decides.
struct FileNameHash {
  std::size_t operator()(const std::string& name) const {
    std::string folded = name;
    for (char& byte : folded) byte = static_cast<char>(byte | 0x20);
    return std::hash<std::string>{}(folded);
  }
};

using FileNameSet = std::unordered_set<std::string, FileNameHash, FileNameEqual>;
template <typename Value>
using FileNameMap = std::unordered_map<std::string, Value, FileNameHash, FileNameEqual>;

}  // namespace hangar
