#include "manager/site_addresses.h"

#include <gtest/gtest.h>

namespace hangar {
namespace {

TEST(SiteAddressesTest, HomeIsShownAsTheBareHostAndOpenedWithItsScheme) {
  struct Case {
    const char* site;
    const char* shown;
    const char* opened;
  } cases[] = {
      {"http://127.0.0.1:8351", "127.0.0.1:8351", "http://127.0.0.1:8351/"},
      {"https://www.example.com/mods", "www.example.com", "https://www.example.com/"},
      {"www.example.com", "www.example.com", "http://www.example.com/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HomeAddress(c.site), c.shown) << c.site;
    EXPECT_EQ(HomeLink(c.site), c.opened) << c.site;
  }
}

TEST(SiteAddressesTest, ForumThreadIsOnTheMakersSite) {
  EXPECT_EQ(ForumThreadAddress("http://127.0.0.1:8351"),
            "http://127.0.0.1:8351/forum.php?mod=viewthread&tid=86&extra=page%3D1");
}

}  // namespace
}  // namespace hangar
