// The few pieces of an HTTP response head that a ranged download reads, one header line at a
// time as libcurl hands them over.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hangar {

inline constexpr std::int64_t kUnknownSize = -1;

// "bytes FIRST-LAST/TOTAL"; TOTAL may be "*" (kUnknownSize).
struct ContentRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int64_t total = kUnknownSize;
};

class HttpResponseHead {
 public:
  // Takes one line of the head, its line break included. A status line starts a new head: the
  // heads of redirects and interim answers come before the final one.
  void AddLine(std::string_view line);
  // True once the blank line that ends a head has been added.
  bool Complete() const { return complete_; }
  // True for a head that another one follows: an interim (1xx) answer or a redirect.
  bool Intermediate() const {
    return (status_ >= 100 && status_ < 200) || (status_ >= 300 && status_ < 400);
  }

  int status() const { return status_; }
  std::int64_t content_length() const { return content_length_; }
  const std::optional<ContentRange>& content_range() const { return content_range_; }

 private:
  int status_ = 0;
  std::int64_t content_length_ = kUnknownSize;
  std::optional<ContentRange> content_range_;
  bool complete_ = false;
};

std::optional<ContentRange> ParseContentRange(std::string_view value);

}  // namespace hangar
