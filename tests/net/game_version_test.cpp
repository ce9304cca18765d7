/*
 * Runs FetchGameVersion against local nginx servers and checks what it leaves in the settings and
 * what change it reports. Each test has a settings file in a temporary folder of its own, puts an
 * old version there where it needs one, fetches, and reads the value back. Apart from the plain
 * update, the tests fix which answers must leave the stored version alone and which white space is
 * dropped.
 */
#include "net/game_version.h"

#include <gtest/gtest.h>

#include <string>

#include "common/path_text.h"
#include "config/setting_keys.h"
#include "config/settings.h"
#include "platform/code_page.h"
#include "support/nginx_server.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

class FetchGameVersionTest : public ::testing::Test {
 protected:
  std::string StoredVersion() const {
    return settings_.ReadSetting(keys::kSectionSettings, keys::kGameVersion, "<none>");
  }

  // Must stay above settings_: members are built in this order, and the path of the settings file
  // comes from the folder.
  testing::TempFolder folder_;
  Settings settings_{JoinPath(folder_.ansi(), Ansi("配置.ini"))};
};

TEST_F(FetchGameVersionTest, StoresTheServedVersionAndTellsTheChange) {
  testing::NginxServer site;
  ASSERT_TRUE(site.Started()) << site.ErrorLog();
  // None stored yet: no change to tell.
  EXPECT_FALSE(FetchGameVersion(settings_, site.BaseUrl()).has_value());
  EXPECT_EQ(StoredVersion(), "0.9.19.0.2");
  // The same version is served again, so there is still no change to tell.
  EXPECT_FALSE(FetchGameVersion(settings_, site.BaseUrl()).has_value());

  settings_.WriteSetting(keys::kSectionSettings, keys::kGameVersion, "0.9.18.0");
  const std::optional<GameVersionChange> change = FetchGameVersion(settings_, site.BaseUrl());
  EXPECT_EQ(StoredVersion(), "0.9.19.0.2");
  ASSERT_TRUE(change.has_value());
  EXPECT_EQ(change->from, "0.9.18.0");
  EXPECT_EQ(change->to, "0.9.19.0.2");
}

TEST_F(FetchGameVersionTest, EmptyAnswerLeavesTheStoredVersion) {
  testing::TempFolder root;
  // An existing but empty file gives a successful answer without a body, unlike a missing page.
  root.WriteFile("a/ver.html", "");
  testing::NginxServer site(root.native());
  ASSERT_TRUE(site.Started()) << site.ErrorLog();

  FetchGameVersion(settings_, site.BaseUrl());
  EXPECT_EQ(StoredVersion(), "<none>");
  settings_.WriteSetting(keys::kSectionSettings, keys::kGameVersion, "0.9.18.0");
  FetchGameVersion(settings_, site.BaseUrl());
  EXPECT_EQ(StoredVersion(), "0.9.18.0");
}

TEST_F(FetchGameVersionTest, UnreachableSiteLeavesTheStoredVersion) {
  settings_.WriteSetting(keys::kSectionSettings, keys::kGameVersion, "0.9.18.0");
  // Nothing is expected to listen on a port that was just found free, so the connection is
  // refused.
  FetchGameVersion(settings_, "http://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort()));
  EXPECT_EQ(StoredVersion(), "0.9.18.0");
}

// The answer becomes part of paths; anything that is not one plain folder name is not stored.
TEST_F(FetchGameVersionTest, AnswerThatIsNoFolderNameLeavesTheStoredVersion) {
  // These cover markup, the parent folder, both kinds of slash, a drive prefix, a line break and a
  // byte beyond ASCII. White space is dropped only at the ends, so the break inside "0.9\r\n19"
  // makes the whole answer unfit; it is not cut to "0.9".
  const std::string answers[] = {"<html><body>404 Not Found</body></html>",
                                 "..",
                                 "..\\..\\x",
                                 "0.9/../../x",
                                 "C:x",
                                 "0.9\r\n19",
                                 "a\xE9"};
  for (const std::string& answer : answers) {
    testing::TempFolder root;
    root.WriteFile("a/ver.html", answer);
    testing::NginxServer site(root.native());
    ASSERT_TRUE(site.Started()) << site.ErrorLog();
    settings_.WriteSetting(keys::kSectionSettings, keys::kGameVersion, "0.9.18.0");
    FetchGameVersion(settings_, site.BaseUrl());
    EXPECT_EQ(StoredVersion(), "0.9.18.0") << answer;
  }
}

// A patch must be noticed whatever white space a site puts around the version.
TEST_F(FetchGameVersionTest, WhiteSpaceAroundTheVersionIsNoPartOfIt) {
  for (const std::string answer : {"0.9.20\r\n", "0.9.20\n", " 0.9.20 ", "\t0.9.20\r\n\r\n"}) {
    testing::TempFolder root;
    root.WriteFile("a/ver.html", answer);
    testing::NginxServer site(root.native());
    ASSERT_TRUE(site.Started()) << site.ErrorLog();
    // Needed in each round: the round before left "0.9.20" stored, and fetching it again would
    // report no change.
    settings_.WriteSetting(keys::kSectionSettings, keys::kGameVersion, "0.9.19");
    const std::optional<GameVersionChange> change = FetchGameVersion(settings_, site.BaseUrl());
    EXPECT_EQ(StoredVersion(), "0.9.20") << answer;
    ASSERT_TRUE(change.has_value()) << answer;
    EXPECT_EQ(change->to, "0.9.20");
  }
}

}  // namespace
}  // namespace hangar
