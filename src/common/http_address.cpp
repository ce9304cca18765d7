#include "common/http_address.h"

#include "common/ansi_text.h"

namespace hangar {

namespace {

bool StartsWithBeyond(std::string_view text, std::string_view prefix) {
  return text.size() > prefix.size() && StartsWithIgnoringCase(text, prefix);
}

}  // namespace

bool IsHttpAddress(std::string_view address) {
  return StartsWithBeyond(address, "http://") || StartsWithBeyond(address, "https://");
}

}  // namespace hangar
