#include "installer/web_address.h"

#include "common/ansi_text.h"

namespace hangar {

namespace {

// True when `text` starts with `prefix`, in any letter case, and goes on beyond it.
bool StartsWithBeyond(std::string_view text, std::string_view prefix) {
  return text.size() > prefix.size() && StartsWithIgnoringCase(text, prefix);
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
