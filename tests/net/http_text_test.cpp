/*
 * Checks that FetchText returns the body of a good answer and an empty string for a failed
 * transfer, an error status or a malformed address. Since the empty string is the only sign of
 * failure, the tests make sure where needed that there was something to return. Most of them read
 * from one demo site shared by the suite; the others start servers of their own for special bodies
 * and error statuses.
 */
#include "net/http_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "platform/code_page.h"
#include "support/fault_server.h"
#include "support/nginx_server.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

using testing::NginxServer;

// Binary mode keeps line ends as they are on disk, so the result can be compared with a served
// body. A file that cannot be opened gives an empty string, not an error.
std::string SiteFile(const std::string& relative) {
  std::ifstream in(std::filesystem::path(HANGAR_SITE_DIR) / relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One demo site for the suite: every test only reads from it.
class DemoSiteTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { site_ = std::make_unique<NginxServer>(); }
  static void TearDownTestSuite() { site_.reset(); }
  void SetUp() override { ASSERT_TRUE(site_->Started()) << site_->ErrorLog(); }

  // The path needs its leading slash, as it is joined to the base address unchanged.
  static std::string Fetch(const std::string& path) { return FetchText(site_->BaseUrl() + path); }

  static inline std::unique_ptr<NginxServer> site_;
};

TEST_F(DemoSiteTest, ShortTextsAreServedExactlyWithoutLineBreaks) {
  const struct {
    const char* path;
    const char* text;
  } cases[] = {
      {"/a/update.html", "1.6.0.0"},
      {"/a/ver.html", "0.9.19.0.2"},
      {"/a/js.html", "gg-2026-12"},
      // The former layout answers with a redirect, which is followed.
      {"/old/a/ver.html", "0.9.19.0.2"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fetch(c.path), c.text) << c.path;
}

TEST_F(DemoSiteTest, AnnouncementIsGbkWithFourFieldsAndThreeLines) {
  const std::vector<std::string> fields = SplitText(Fetch("/a/gg.html"), '&');
  // Fatal, because the lines below index all four fields.
  ASSERT_EQ(fields.size(), 4u);
  // The body comes back in the bytes of the site, so the expected text is converted with Ansi
  // before comparing.
  EXPECT_EQ(fields[0], Ansi("站点公告"));
  EXPECT_EQ(fields[1], Ansi("本月更新"));
  EXPECT_EQ(SplitText(fields[2], '#').size(), 3u);
  EXPECT_EQ(fields[3], Ansi("知道啦！"));
}

// A missing page or a broken server answers with a page of its own, which is never the text.
TEST_F(DemoSiteTest, ErrorStatusGivesEmptyText) {
  // Shows that the error page has text, so the empty result below means that it was dropped.
  ASSERT_FALSE(SiteFile("404.html").empty());
  EXPECT_EQ(Fetch("/no/such/page.html"), "");
  const testing::FaultServer server;
  ASSERT_TRUE(server.Started());
  // "error500" fails only the first request for a start; this server is new, so a single fetch
  // meets the 500.
  for (const char* behaviour : {"error500", "forbidden", "gone"}) {
    EXPECT_EQ(FetchText(server.Url(behaviour, 100)), "") << behaviour;
  }
}

// The pages the manager's browsers open, with what the link capture relies on.
TEST_F(DemoSiteTest, BrowserPagesAreServed) {
  const std::string not_found = SiteFile("404.html");
  const struct {
    const char* path;
    const char* contains;
  } cases[] = {
      {"/", "/a/index1.asp"},
      {"/a/index1.asp", "href=\"/dl/sight.html\" target=\"_blank\""},
      {"/a/Index1.asp", "href=\"/dl/sight.html\" target=\"_blank\""},
      {"/dl/sight.html", "href=\"/dl/sight.zip\" target=\"_blank\""},
      {"/b/index1.asp", "<form"},
      {"/forum.php?mod=viewthread&tid=86&extra=page%3D1", "1.6.0.0"},
      {"/box/pluginIndex.php", "href=\"/box/Download.php?id=1\""},
      {"/box/playerSearch.php", "<form"},
  };
  for (const auto& c : cases) {
    const std::string page = Fetch(c.path);
    // Catches an error page that comes with a success status; with an error status the text would
    // be empty and fail the next check.
    EXPECT_NE(page, not_found) << c.path;
    // FindText returns 0 when the text is not found, so positions count from 1.
    EXPECT_NE(FindText(page, c.contains), 0u) << c.path;
  }
}

TEST(HttpTextTest, BodyEndsAtTheFirstZeroByte) {
  testing::TempFolder root;
  // Not "nul.html": Windows takes NUL with any extension for its null device.
  root.WriteFile("zero.html", std::string("1.6\0.0.0", 8));
  // The explicit length is needed: made from the literal alone, the string would end at its first
  // zero byte and the file would be empty.
  root.WriteFile("leading.html", std::string("\0abc", 4));
  NginxServer site(root.native());
  ASSERT_TRUE(site.Started()) << site.ErrorLog();
  // Eight bytes are served, "1.6", a zero byte and ".0.0"; only the three before the zero come
  // back.
  EXPECT_EQ(FetchText(site.BaseUrl() + "/zero.html"), "1.6");
  EXPECT_EQ(FetchText(site.BaseUrl() + "/leading.html"), "");
}

TEST(HttpTextTest, RefusedConnectionGivesEmptyText) {
  const int port = testing::FreeLoopbackPort();
  // Port 0 means that no free port was found, and the fetch below would then prove nothing about a
  // refused connection.
  ASSERT_NE(port, 0);
  EXPECT_EQ(FetchText("http://127.0.0.1:" + std::to_string(port) + "/a/ver.html"), "");
}

TEST(HttpTextTest, MalformedAddressGivesEmptyText) {
  EXPECT_EQ(FetchText(""), "");
  EXPECT_EQ(FetchText("not an address"), "");
}

}  // namespace
}  // namespace hangar
