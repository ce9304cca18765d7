#include "config/sites.h"

#include "common/ansi_text.h"
#include "config/setting_keys.h"

namespace hangar {

namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kSchemeCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-.";

// True when the address starts with a scheme and "://"; a "://" further on, as in a query, is none.
bool StartsWithScheme(std::string_view site) {
  const std::size_t end = FindText(site, kSchemeEnd);
  return end > 1 &&
         site.substr(0, end - 1).find_first_not_of(kSchemeCharacters) == std::string_view::npos;
}

// An empty value is taken as not configured: an empty address can never be reached, and the
// build-time default points at a site that works.
std::string SiteSetting(const Settings& settings, const std::string& key,
                        std::string_view default_site) {
  std::string site = settings.ReadSetting(keys::kSectionSites, key);
  if (site.empty()) site = default_site;
  // A hand-written "www.example.com" would be a relative path to the pages and requests; completed
  // here, every caller gets an address it can use as it is.
  if (!StartsWithScheme(site)) site = "http://" + site;
  // Callers append paths that start with "/".
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site;
}

}  // namespace

std::string MakerSite(const Settings& settings) {
  return SiteSetting(settings, keys::kMakerSite, HANGAR_MAKER_SITE);
}

std::string BoxSite(const Settings& settings) {
  return SiteSetting(settings, keys::kBoxSite, HANGAR_BOX_SITE);
}

std::string DownloadHost(const Settings& settings) {
  const std::string site = SiteSetting(settings, keys::kDownloadSite, HANGAR_DOWNLOAD_SITE);
  // Whatever scheme the value was written with, the host serves its files over http and https.
  return site.substr(FindText(site, kSchemeEnd) + kSchemeEnd.size() - 1);
}

}  // namespace hangar
