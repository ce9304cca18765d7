/*
 * Turns two dotted releases into lists of numbers and compares the lists. Text that does not parse
 * on either side gives kNotAVersion, so it never counts as newer.
 */
#include "config/release_version.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "common/ansi_text.h"

namespace hangar {

namespace {

// "1.6.0.0" gives 1, 6, 0, 0; nothing for anything else.
std::optional<std::vector<unsigned>> ParseRelease(std::string_view text) {
  text = TrimBlanks(text, " \t\r\n", BlankAfterLeadByte::kKept);
  std::vector<unsigned> numbers;
  while (true) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    unsigned number = 0;
    // Stops at the first character that is no digit, so "1a" fails on `end`; a number too large
    // for unsigned fails on `error`.
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
      return std::nullopt;
    }
    numbers.push_back(number);
    if (dot == std::string_view::npos) return numbers;
    text.remove_prefix(dot + 1);
  }
}

}  // namespace

ReleaseComparison CompareRelease(std::string_view offered, std::string_view ours) {
  std::optional<std::vector<unsigned>> theirs = ParseRelease(offered);
  std::optional<std::vector<unsigned>> own = ParseRelease(ours);
  if (!theirs || !own) return ReleaseComparison::kNotAVersion;
  const std::size_t length = std::max(theirs->size(), own->size());
  theirs->resize(length);
  own->resize(length);
  // The first differing number decides, so 1.10 is newer than 1.9.
  return *theirs > *own ? ReleaseComparison::kNewer : ReleaseComparison::kNotNewer;
}

}  // namespace hangar
