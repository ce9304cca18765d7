/*
 * Derives forum, display and link addresses from the one configured site address, with or without
 * a scheme.
 */
#include "manager/site_addresses.h"

#include "common/ansi_text.h"

namespace hangar {

std::string ForumThreadAddress(std::string_view maker_site) {
  return std::string(maker_site) + "/forum.php?mod=viewthread&tid=86&extra=page%3D1";
}

namespace {

constexpr std::string_view kSchemeEnd = "://";

}  // namespace

std::string HomeAddress(std::string_view maker_site) {
  if (const std::size_t at = FindText(maker_site, kSchemeEnd); at != 0) {
    maker_site.remove_prefix(at - 1 + kSchemeEnd.size());
  }
  return SplitText(maker_site, '/').front();
}

std::string HomeLink(std::string_view maker_site) {
  const std::size_t at = FindText(maker_site, kSchemeEnd);
  const std::string scheme = at != 0 ? std::string(maker_site.substr(0, at - 1)) : "http";
  return scheme + std::string(kSchemeEnd) + HomeAddress(maker_site) + "/";
}

}  // namespace hangar
