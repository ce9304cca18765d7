#include "manager/site_addresses.h"

#include <gtest/gtest.h>

namespace hangar {
namespace {

TEST(SiteAddressesTest, HomeAddressIsTheBareHostWithItsPort) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8351", "127.0.0.1:8351"},
      {"https://www.example.com/mods", "www.example.com"},
      {"www.example.com", "www.example.com"},
  };
  for (const auto& [site, home] : cases) EXPECT_EQ(HomeAddress(site), home) << site;
}

TEST(SiteAddressesTest, ForumThreadIsOnTheMakersSite) {
  EXPECT_EQ(ForumThreadAddress("http://127.0.0.1:8351"),
            "http://127.0.0.1:8351/forum.php?mod=viewthread&tid=86&extra=page%3D1");
}

}  // namespace
}  // namespace hangar
