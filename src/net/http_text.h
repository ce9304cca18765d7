// Short texts read from a web site.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

// An HTTP/1.0 GET of `url` with "Accept: */*": the whole body as ANSI text up to its first zero
// byte, whatever the status. "" when the request fails.
std::string FetchText(std::string_view url);

}  // namespace hangar
