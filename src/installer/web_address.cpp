/*
 * Decides from the start of a caption alone whether it becomes a web address to open.
 */
#include "installer/web_address.h"

#include "common/ansi_text.h"
#include "common/http_address.h"

namespace hangar {

std::optional<std::string> WebAddressToOpen(std::string_view caption) {
  if (IsHttpAddress(caption)) return std::string(caption);
  if (caption.size() > 4 && StartsWithIgnoringCase(caption, "www.")) {
    return "http://" + std::string(caption);
  }
  return std::nullopt;
}

}  // namespace hangar
