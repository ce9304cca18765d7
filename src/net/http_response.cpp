#include "net/http_response.h"

#include <charconv>

#include "common/ansi_text.h"

namespace hangar {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// The value of a "Name: value" line when its name is `name` (any letter case).
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':' ||
      !StartsWithIgnoringCase(line, name)) {
    return std::nullopt;
  }
  return TrimBlanks(line.substr(name.size() + 1), kBlanks, BlankAfterLeadByte::kTrimmed);
}

// A whole decimal number and nothing else.
std::optional<std::int64_t> ParseNumber(std::string_view text) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 0) return std::nullopt;
  return number;
}

// "HTTP/1.1 206 Partial Content" gives 206.
int ParseStatus(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return 0;
  return static_cast<int>(ParseNumber(line.substr(space + 1, 3)).value_or(0));
}

}  // namespace

void HttpResponseHead::AddLine(std::string_view line) {
  if (line.starts_with("HTTP/")) {
    *this = HttpResponseHead();
    status_ = ParseStatus(line);
    return;
  }
  if (TrimBlanks(line, kBlanks, BlankAfterLeadByte::kTrimmed).empty()) {
    complete_ = true;
    return;
  }
  if (const auto value = HeaderValue(line, "Content-Length")) {
    content_length_ = ParseNumber(*value).value_or(kUnknownSize);
  } else if (const auto range = HeaderValue(line, "Content-Range")) {
    content_range_ = ParseContentRange(*range);
  }
}

std::optional<ContentRange> ParseContentRange(std::string_view value) {
  constexpr std::string_view kUnit = "bytes ";
  if (!StartsWithIgnoringCase(value, kUnit)) return std::nullopt;
  value.remove_prefix(kUnit.size());
  const std::size_t dash = value.find('-');
  const std::size_t slash = value.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) {
    return std::nullopt;
  }
  const auto first = ParseNumber(value.substr(0, dash));
  const auto last = ParseNumber(value.substr(dash + 1, slash - dash - 1));
  const std::string_view total_text = value.substr(slash + 1);
  const auto total =
      total_text == "*" ? std::optional<std::int64_t>(kUnknownSize) : ParseNumber(total_text);
  if (!first || !last || !total || *last < *first) return std::nullopt;
  if (*total != kUnknownSize && *last >= *total) return std::nullopt;
  return ContentRange{*first, *last, *total};
}

}  // namespace hangar
