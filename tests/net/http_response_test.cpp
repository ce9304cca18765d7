/*
 * Feeds header lines to HttpResponseHead one at a time, line ends included, as libcurl delivers
 * them, and checks what it reports about the final response. ParseContentRange is tested apart, on
 * the bare header value.
 */
#include "net/http_response.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace hangar {
namespace {

HttpResponseHead HeadOf(std::initializer_list<const char*> lines) {
  HttpResponseHead head;
  for (const char* line : lines) head.AddLine(line);
  return head;
}

TEST(HttpResponseHeadTest, TheFinalHeadCountsAfterRedirectsAndInterimAnswers) {
  const HttpResponseHead redirect =
      HeadOf({"HTTP/1.1 302 Found\r\n", "Content-Length: 0\r\n", "\r\n"});
  // The blank line completes this head, but a redirect has another response to follow, so it is
  // intermediate as well.
  EXPECT_TRUE(redirect.Complete());
  EXPECT_TRUE(redirect.Intermediate());

  const HttpResponseHead head =
      HeadOf({"HTTP/1.1 302 Found\r\n", "Content-Length: 0\r\n", "\r\n",
              "HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/1.1 206 Partial Content\r\n",
              "content-range: bytes 10-19/300\r\n", "CONTENT-LENGTH:10\r\n", "\r\n"});
  // Status, length and range are those of the 206, not of the 302 with its length of 0. Header
  // names match in any case, and the space after the colon may be absent.
  EXPECT_TRUE(head.Complete());
  EXPECT_FALSE(head.Intermediate());
  EXPECT_EQ(head.status(), 206);
  EXPECT_EQ(head.content_length(), 10);
  ASSERT_TRUE(head.content_range().has_value());
  EXPECT_EQ(head.content_range()->first, 10);
  EXPECT_EQ(head.content_range()->last, 19);
  EXPECT_EQ(head.content_range()->total, 300);

  // Without a blank line the head stays open. A bare "\n" ends a line too, and "X-Content-Length"
  // must not pass for Content-Length.
  const HttpResponseHead open = HeadOf({"HTTP/1.0 200 OK\n", "X-Content-Length: 5\n"});
  EXPECT_FALSE(open.Complete());
  EXPECT_EQ(open.content_length(), kUnknownSize);
}

TEST(HttpResponseHeadTest, ContentRanges) {
  // The last position is inclusive: "0-0/1" is one byte, and "0-10/10" is refused because 10 bytes
  // end at 9. Only the total may be unknown.
  const struct {
    const char* text;
    std::optional<ContentRange> range;
  } cases[] = {
      {"bytes 0-0/1", ContentRange{0, 0, 1}},
      {"bytes 5-9/*", ContentRange{5, 9, kUnknownSize}},
      {"bytes  1-2/3", std::nullopt},
      {"bytes 9-5/10", std::nullopt},
      {"bytes 0-10/10", std::nullopt},
      {"bytes */10", std::nullopt},
      {"bytes 1-2", std::nullopt},
      {"items 1-2/3", std::nullopt},
      {"bytes -1-2/3", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<ContentRange> range = ParseContentRange(c.text);
    ASSERT_EQ(range.has_value(), c.range.has_value()) << c.text;
    if (!range) continue;
    EXPECT_EQ(range->first, c.range->first) << c.text;
    EXPECT_EQ(range->last, c.range->last) << c.text;
    EXPECT_EQ(range->total, c.range->total) << c.text;
  }
}

}  // namespace
}  // namespace hangar
