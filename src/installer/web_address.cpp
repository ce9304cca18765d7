#include "installer/web_address.h"

namespace hangar {

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `text` starts with the lower-case ASCII `prefix` and goes on beyond it. A byte of a
// double-byte character never equals an ASCII one, so comparing the first bytes is safe.
bool StartsWithBeyond(std::string_view text, std::string_view prefix) {
  if (text.size() <= prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(text[i]) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> WebAddressToOpen(std::string_view caption) {
  if (StartsWithBeyond(caption, "http://") || StartsWithBeyond(caption, "https://")) {
    return std::string(caption);
  }
  if (StartsWithBeyond(caption, "www.")) return "http://" + std::string(caption);
  return std::nullopt;
}

}  // namespace hangar
