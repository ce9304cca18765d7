/*
 * Checks how site addresses are read from a settings file that starts out absent in a temporary
 * folder. Each test writes a value through the fixture's settings and reads it back through the
 * site functions, comparing the normalised result. Page sites keep or gain a scheme, while the
 * download host loses it; both lose trailing slashes.
 */
#include "config/sites.h"

#include <gtest/gtest.h>

#include <string>

#include "common/path_text.h"
#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

using SiteFunction = std::string (*)(const Settings&);

struct SiteKey {
  const char* utf8_key;
  SiteFunction site;
};

// The keys are UTF-8 here and pass through Ansi before they are written, so a message can print
// the readable form.
constexpr SiteKey kSiteKeys[] = {
    {"制作者站点", MakerSite},
    {"盒子站点", BoxSite},
};

class SitesTest : public ::testing::Test {
 protected:
  testing::TempFolder folder_;
  // Built from folder_, which must therefore stay declared above it.
  Settings settings_{JoinPath(folder_.ansi(), Ansi("配置.ini"))};
};

TEST_F(SitesTest, DefaultsAreWebAddressesWithoutTrailingSlash) {
  for (const SiteKey& key : kSiteKeys) {
    const std::string site = key.site(settings_);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(site.rfind("http://", 0), 0u) << site;
    EXPECT_NE(site.back(), '/') << site;
  }
}

TEST_F(SitesTest, StoredAddressOverridesTheDefault) {
  const struct {
    const char* stored;
    const char* expected;  // nullptr: the default
  } cases[] = {
      {"http://example.test", "http://example.test"},
      {"http://example.test:8080/box/", "http://example.test:8080/box"},
      {"http://example.test//", "http://example.test"},
      {"https://example.test", "https://example.test"},
      {"HTTPS://example.test", "HTTPS://example.test"},
      // Without a scheme the pages and requests would take the address for a relative path.
      {"example.test", "http://example.test"},
      {"example.test:8080/box/", "http://example.test:8080/box"},
      {"127.0.0.1:8351", "http://127.0.0.1:8351"},
      {"www.example.test/go?to=http://other.test",
       "http://www.example.test/go?to=http://other.test"},
      {"", nullptr},
  };
  for (const SiteKey& key : kSiteKeys) {
    // Read before the loop writes this key, so it is the built-in default that the empty value
    // must bring back.
    const std::string default_site = key.site(settings_);
    for (const auto& c : cases) {
      settings_.WriteSetting(keys::kSectionSites, Ansi(key.utf8_key), c.stored);
      EXPECT_EQ(key.site(settings_), c.expected ? c.expected : default_site)
          << key.utf8_key << " = " << c.stored;
    }
  }
}

// The download host is what a download link must contain, over http or https alike.
TEST_F(SitesTest, DownloadHostIsTheSettingWithoutItsScheme) {
  const struct {
    const char* stored;
    const char* expected;
  } cases[] = {
      {"dl.example.test", "dl.example.test"},
      {"http://dl.example.test", "dl.example.test"},
      {"https://dl.example.test/", "dl.example.test"},
      {"HTTPS://dl.example.test:8443/files//", "dl.example.test:8443/files"},
      {"127.0.0.1:8351/dl", "127.0.0.1:8351/dl"},
      {"dl.example.test/go?to=http://other.test", "dl.example.test/go?to=http://other.test"},
  };
  for (const auto& c : cases) {
    settings_.WriteSetting(keys::kSectionSites, keys::kDownloadSite, c.stored);
    EXPECT_EQ(DownloadHost(settings_), c.expected) << c.stored;
  }
}

}  // namespace
}  // namespace hangar
