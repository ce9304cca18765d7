/*
 * Drives a local fault-making HTTP server with real libcurl transfers and checks that its
 * behaviours and its request records can be relied on. Fetch makes one transfer on a handle of its
 * own and gathers the result code, status, body and two header values in a Response; Slice gives
 * the bytes to expect. One server lives for the whole suite and remembers earlier requests by path
 * and query. Tests whose outcome depends on that memory therefore put a k= value in the query that
 * no other test uses.
 */
#include "support/fault_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/curl_global.h"

namespace hangar {
namespace {

using testing::FaultServer;
using testing::FaultServerBody;

struct Response {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  // -1 when the answer has no Content-Length.
  curl_off_t content_length = -1;
  // Empty when the answer has no Content-Range.
  std::string content_range;
};

struct Request {
  // As for CURLOPT_RANGE ("a-b" or "a-"); empty for no Range.
  std::string range;
  bool head = false;
  // Gives up after a second below 1000 bytes per second.
  bool low_speed_limit = false;
};

// libcurl hands the body over in pieces, so each one is appended, by length, which keeps zero
// bytes. Returning anything but size * count would make libcurl end the transfer with a write
// error.
size_t AppendBody(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// Called for each header line, including those of a redirect that is followed. Lines of no
// interest must still return their full length, or libcurl fails the transfer.
size_t KeepContentRange(char* data, size_t size, size_t count, void* content_range) {
  constexpr std::string_view kName = "Content-Range: ";
  const std::string_view line(data, size * count);
  // The name is matched in this exact case. For "Content-Range: bytes 0-99/100000\r\n" the name
  // takes 15 characters and the line break is at 32, so 32 - 15 = 17 characters are kept.
  if (line.starts_with(kName)) {
    *static_cast<std::string*>(content_range) =
        line.substr(kName.size(), line.find_first_of("\r\n") - kName.size());
  }
  return size * count;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// A new handle for each call means a new connection for each call, which the test of connections
// depends on; only the hops of a redirect inside one call can share one.
Response Fetch(const std::string& url, const Request& request = {}) {
  InitCurlOnce();
  const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  Response response;
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // Turns off any proxy the environment names, so that requests go straight to the server under
  // test.
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  // Ends a transfer that would hang for good, yet is long enough for the low speed limit to act
  // first.
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, 30L);
  // libcurl puts "bytes=" before this value itself, which is why the server's record shows
  // "bytes=0-99" for "0-99".
  if (!request.range.empty()) curl_easy_setopt(handle, CURLOPT_RANGE, request.range.c_str());
  if (request.head) curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  if (request.low_speed_limit) {
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1000L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 1L);
  }
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, KeepContentRange);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response.content_range);
  response.code = curl_easy_perform(handle);
  // Read even when the transfer failed: the headers arrive before the body, so a body that breaks
  // off still has its 206 here. After a redirect, both values are those of the last response.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
  curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &response.content_length);
  return response;
}

// Bytes [first, end) of what the server serves for `size`.
std::string Slice(std::int64_t size, std::int64_t first, std::int64_t end) {
  // substr takes a count, hence end - first. Equal bounds give an empty string, as the HEAD and
  // 416 cases need.
  return FaultServerBody(size).substr(first, end - first);
}

// One server for the suite: each test keeps to state keys of its own.
class FaultServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<FaultServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  // A fatal failure here keeps the test body from running, so no test goes on with a server that
  // did not start.
  void SetUp() override { ASSERT_TRUE(server_->Started()); }

  // Static because GoogleTest makes a new fixture object for each test.
  static inline std::unique_ptr<FaultServer> server_;
};

TEST_F(FaultServerTest, BehavioursServeThePatternWithTheirHeaders) {
  // Past 64 KiB, so that the upper terms of the pattern take part.
  constexpr std::int64_t kSize = 100000;
  // first and end bound the expected body, while content_length is what the header says; they
  // differ for HEAD, which names 100000 bytes and sends none. An end past the size is cut to the
  // last byte: "90000-999999" gives 90000-99999, 10000 bytes. "wrongstart" keeps the end but
  // starts at 0, so "100-199" brings 200 bytes.
  const struct {
    const char* behaviour;
    Request request;
    long status;
    std::int64_t first;
    std::int64_t end;
    curl_off_t content_length;
    const char* content_range;
  } cases[] = {
      {"ranges", {}, 200, 0, kSize, kSize, ""},
      {"ranges", {.range = "100-199"}, 206, 100, 200, 100, "bytes 100-199/100000"},
      {"ranges", {.range = "70000-"}, 206, 70000, kSize, 30000, "bytes 70000-99999/100000"},
      {"ranges", {.range = "90000-999999"}, 206, 90000, kSize, 10000, "bytes 90000-99999/100000"},
      {"ranges", {.range = "100000-"}, 416, 0, 0, 0, "bytes */100000"},
      {"ranges", {.range = "", .head = true}, 200, 0, 0, kSize, ""},
      {"noranges", {.range = "100-199"}, 200, 0, kSize, kSize, ""},
      {"nolength", {.range = "100-199"}, 200, 0, kSize, -1, ""},
      {"redirect", {}, 200, 0, kSize, kSize, ""},
      {"redirect", {.range = "100-199"}, 206, 100, 200, 100, "bytes 100-199/100000"},
      {"wrongstart", {.range = "0-99"}, 206, 0, 100, 100, "bytes 0-99/100000"},
      {"wrongstart", {.range = "100-199"}, 206, 0, 200, 200, "bytes 0-199/100000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.behaviour) + " " + c.request.range);
    const Response response = Fetch(server_->Url(c.behaviour, kSize), c.request);
    EXPECT_EQ(response.code, CURLE_OK);
    EXPECT_EQ(response.status, c.status);
    // Compared inside EXPECT_TRUE so that a mismatch prints the size received and not two bodies
    // of up to 100000 bytes.
    EXPECT_TRUE(response.body == Slice(kSize, c.first, c.end)) << response.body.size();
    EXPECT_EQ(response.content_length, c.content_length);
    EXPECT_EQ(response.content_range, c.content_range);
  }
}

TEST_F(FaultServerTest, LongBodyRunsPastTheRangeItNames) {
  // The header names 50 bytes, 100-149, but 100 arrive: 50 of the pattern and then 50 of 0xFF.
  // Without a Content-Length libcurl cannot notice the surplus and reports success, so a client
  // has to compare the body with the Content-Range itself.
  const Response response = Fetch(server_->Url("longbody", 100000), {.range = "100-199"});
  EXPECT_EQ(response.code, CURLE_OK);
  EXPECT_EQ(response.status, 206);
  EXPECT_EQ(response.content_length, -1);
  EXPECT_EQ(response.content_range, "bytes 100-149/100000");
  EXPECT_TRUE(response.body == Slice(100000, 100, 150) + std::string(50, '\xFF'))
      << response.body.size();
}

TEST_F(FaultServerTest, ErrorBehavioursAnswerTheirStatus) {
  const struct {
    const char* behaviour;
    long status;
  } cases[] = {{"missing", 404}, {"gone", 410}, {"forbidden", 403}};
  for (const auto& c : cases) {
    const Response response = Fetch(server_->Url(c.behaviour, 1000));
    // An error status is still a completed transfer for libcurl, as Fetch does not set
    // CURLOPT_FAILONERROR.
    EXPECT_EQ(response.code, CURLE_OK) << c.behaviour;
    EXPECT_EQ(response.status, c.status) << c.behaviour;
  }
}

TEST_F(FaultServerTest, FirstResponseThroughTheMiddleBreaksOffBeforeIt) {
  // The middle is byte 524288. A start at 300000 therefore gets 224288 bytes before the break, and
  // the stall, starting at 523288, gets 1000.
  constexpr std::int64_t kSize = 1 << 20;
  // libcurl measures the speed over the last few seconds, so a stall after many bytes would
  // take that long to notice: the stall starts close to the middle.
  const struct {
    const char* behaviour;
    std::int64_t start;
    CURLcode code;
  } cases[] = {
      {"cut", 300000, CURLE_RECV_ERROR},
      {"stall", kSize / 2 - 1000, CURLE_OPERATION_TIMEDOUT},
      {"short", 300000, CURLE_PARTIAL_FILE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // The behaviour is part of the path, so the three cases have separate state despite the same
    // k.
    const std::string url = server_->Url(c.behaviour, kSize, "k=middle");
    const Request before_middle{.range = "0-99", .low_speed_limit = true};
    const Request through_middle{.range = std::to_string(c.start) + "-", .low_speed_limit = true};

    // A range that ends before the middle arrives whole and does not use up the one failure, as
    // the next request shows.
    Response response = Fetch(url, before_middle);
    EXPECT_EQ(response.code, CURLE_OK);
    EXPECT_TRUE(response.body == Slice(kSize, 0, 100));

    response = Fetch(url, through_middle);
    EXPECT_EQ(response.code, c.code);
    EXPECT_EQ(response.status, 206);
    EXPECT_TRUE(response.body == Slice(kSize, c.start, kSize / 2)) << response.body.size();

    // The same request now succeeds, because the failure comes once for a state key.
    response = Fetch(url, through_middle);
    EXPECT_EQ(response.code, CURLE_OK);
    EXPECT_TRUE(response.body == Slice(kSize, c.start, kSize)) << response.body.size();
  }
}

TEST_F(FaultServerTest, Error500FailsTheFirstRequestForEachStart) {
  // Failures are counted by where a range starts, not by its text: "0-" is new in the last step
  // but shares start 0 with "0-99", so it succeeds at once.
  const std::string url = server_->Url("error500", 1000, "k=starts");
  const struct {
    const char* range;
    long status;
  } steps[] = {{"0-99", 500}, {"0-99", 206}, {"100-", 500}, {"100-", 206}, {"0-", 206}};
  for (const auto& step : steps) {
    const Response response = Fetch(url, {.range = step.range});
    EXPECT_EQ(response.code, CURLE_OK) << step.range;
    EXPECT_EQ(response.status, step.status) << step.range;
  }
}

TEST_F(FaultServerTest, RangesRequestedListsEachRequestInArrivalOrder) {
  Fetch(server_->Url("ranges", 1000, "k=log"));
  Fetch(server_->Url("ranges", 1000, "k=log"), {.range = "0-99"});
  Fetch(server_->Url("ranges", 1000, "k=log"), {.range = "500-"});
  // The redirect keeps the query, so its target is the same state key.
  Fetch(server_->Url("redirect", 1000, "k=log"), {.range = "10-19"});

  // Keys are path and query. A request without a Range is recorded as "-". The redirected one
  // appears under both keys, since libcurl sends its Range again to the target.
  EXPECT_EQ(server_->RangesRequested("/ranges/1000?k=log"),
            (std::vector<std::string>{"-", "bytes=0-99", "bytes=500-", "bytes=10-19"}));
  EXPECT_EQ(server_->RangesRequested("/redirect/1000?k=log"),
            std::vector<std::string>{"bytes=10-19"});
  EXPECT_TRUE(server_->RangesRequested("/ranges/1000?k=never").empty());
}

TEST_F(FaultServerTest, ConnectionsOfRequestsTellConnectionsApart) {
  Fetch(server_->Url("ranges", 1000, "k=connections"));
  Fetch(server_->Url("ranges", 1000, "k=connections"));
  // A redirect is followed over the connection that brought it.
  Fetch(server_->Url("redirect", 1000, "k=connections"));

  const std::vector<std::string> ranges =
      server_->ConnectionsOfRequests("/ranges/1000?k=connections");
  const std::vector<std::string> redirect =
      server_->ConnectionsOfRequests("/redirect/1000?k=connections");
  ASSERT_EQ(ranges.size(), 3u);
  ASSERT_EQ(redirect.size(), 1u);
  // The entries are compared only with each other; their text does not matter.
  EXPECT_NE(ranges[0], ranges[1]);
  EXPECT_EQ(ranges[2], redirect[0]);
  EXPECT_TRUE(server_->ConnectionsOfRequests("/ranges/1000?k=never").empty());
}

TEST_F(FaultServerTest, RateThrottlesTheResponse) {
  const auto began = std::chrono::steady_clock::now();
  const Response response = Fetch(server_->Url("ranges", 20000, "rate=40000"));
  const auto took = std::chrono::steady_clock::now() - began;
  EXPECT_EQ(response.code, CURLE_OK);
  EXPECT_TRUE(response.body == FaultServerBody(20000));
  // 20000 bytes at 40000 per second take about 500 ms; 450 leaves some slack. There is no upper
  // bound, as a busy machine may take longer.
  EXPECT_GE(took, std::chrono::milliseconds(450));
}

}  // namespace
}  // namespace hangar
