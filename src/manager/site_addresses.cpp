#include "manager/site_addresses.h"

#include "common/ansi_text.h"

namespace hangar {

std::string ForumThreadAddress(std::string_view maker_site) {
  return std::string(maker_site) + "/forum.php?mod=viewthread&tid=86&extra=page%3D1";
}

std::string HomeAddress(std::string_view maker_site) {
  constexpr std::string_view kSchemeEnd = "://";
  if (const std::size_t at = FindText(maker_site, kSchemeEnd); at != 0) {
    maker_site.remove_prefix(at - 1 + kSchemeEnd.size());
  }
  return SplitText(maker_site, '/').front();
}

}  // namespace hangar
