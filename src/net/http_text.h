// Short texts read from a web site.
#pragma once

#include <string>
#include <string_view>

namespace hangar {

// An HTTP/1.0 GET of `url` with "Accept: */*": the whole body as ANSI text up to its first zero
// byte. "" when the request fails or the server answers with an error status (400 or above).
std::string FetchText(std::string_view url);

}  // namespace hangar
