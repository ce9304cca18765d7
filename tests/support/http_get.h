// A plain GET, for the tests' own look at their servers: no proxy, no retry, no redirect.
#pragma once

#include <string>

namespace hangar::testing {

struct HttpAnswer {
  long status = 0;  // 0 when no answer came
  std::string body;
};

HttpAnswer HttpGet(const std::string& url, long timeout_ms);

// `text` with every byte that a URL cannot carry as itself %-escaped.
std::string UrlEscaped(const std::string& text);

}  // namespace hangar::testing
