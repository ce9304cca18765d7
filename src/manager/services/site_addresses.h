// Addresses on the maker's site that the manager opens through the shell. `maker_site` is
// MakerSite(): scheme, host, optional port and path prefix, no trailing "/". All ANSI.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

// The forum thread where new releases are published.
std::string ForumThreadAddress(std::string_view maker_site);

// The site's home as a bare host name with its port, if any: no scheme, no path.
std::string HomeAddress(std::string_view maker_site);

// The same home as an address a browser opens: the site's scheme, the host and "/". A bare host
// would be taken for a file name by the shell.
std::string HomeLink(std::string_view maker_site);

}  // namespace hangar
