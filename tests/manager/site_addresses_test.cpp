/*
 * Checks how a stored site address becomes the text shown to the player and the link that is
 * opened. The first test sends four stored forms through a settings file and MakerSite(), then
 * compares HomeAddress() and HomeLink() for the same result. The second builds the forum thread's
 * address straight from a site string, without settings.
 */
#include "manager/services/site_addresses.h"

#include <gtest/gtest.h>

#include "common/path_text.h"
#include "config/setting_keys.h"
#include "config/settings.h"
#include "config/sites.h"
#include "platform/code_page.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

// The About page shows and opens what MakerSite() gives for the stored "制作者站点", which may have
// been written without a scheme.
TEST(SiteAddressesTest, HomeIsShownAsTheBareHostAndOpenedWithItsScheme) {
  struct Case {
    const char* stored;
    const char* shown;
    const char* opened;
  } cases[] = {
      {"http://127.0.0.1:8351", "127.0.0.1:8351", "http://127.0.0.1:8351/"},
      {"https://www.example.com/mods", "www.example.com", "https://www.example.com/"},
      {"www.example.com", "www.example.com", "http://www.example.com/"},
      {"127.0.0.1:8351/mods/", "127.0.0.1:8351", "http://127.0.0.1:8351/"},
  };
  testing::TempFolder folder;
  Settings settings(JoinPath(folder.ansi(), Ansi("配置.ini")));
  for (const Case& c : cases) {
    // Overwrites the same key on each pass, so one settings file serves all the cases.
    settings.WriteSetting(keys::kSectionSites, keys::kMakerSite, c.stored);
    const std::string site = MakerSite(settings);
    EXPECT_EQ(HomeAddress(site), c.shown) << c.stored;
    EXPECT_EQ(HomeLink(site), c.opened) << c.stored;
  }
}

TEST(SiteAddressesTest, ForumThreadIsOnTheMakersSite) {
  EXPECT_EQ(ForumThreadAddress("http://127.0.0.1:8351"),
            "http://127.0.0.1:8351/forum.php?mod=viewthread&tid=86&extra=page%3D1");
}

}  // namespace
}  // namespace hangar
