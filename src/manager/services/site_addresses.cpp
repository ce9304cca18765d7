#include "manager/services/site_addresses.h"

#include "common/ansi_text.h"

namespace hangar {

std::string ForumThreadAddress(std::string_view maker_site) {
  return std::string(maker_site) + "/forum.php?mod=viewthread&tid=86&extra=page%3D1";
}

namespace {

constexpr std::string_view kSchemeEnd = "://";

// Where the host starts: after the "://" that MakerSite() always gives; 0 in a text without one.
std::size_t HostStart(std::string_view maker_site) {
  const std::size_t at = FindText(maker_site, kSchemeEnd);
  return at == 0 ? 0 : at - 1 + kSchemeEnd.size();
}

}  // namespace

std::string HomeAddress(std::string_view maker_site) {
  return SplitText(maker_site.substr(HostStart(maker_site)), '/').front();
}

std::string HomeLink(std::string_view maker_site) {
  return std::string(maker_site.substr(0, HostStart(maker_site))) + HomeAddress(maker_site) + "/";
}

}  // namespace hangar
