#include "common/sites.h"

#include "common/setting_keys.h"

namespace hangar {

namespace {

// An empty value is taken as not configured: an empty address can never be reached, and the
// build-time default points at a site that works.
std::string SiteSetting(const Settings& settings, const std::string& key,
                        std::string_view default_site) {
  std::string site = settings.ReadSetting(keys::kSectionSites, key);
  if (site.empty()) site = default_site;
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

std::string DownloadSite(const Settings& settings) {
  return SiteSetting(settings, keys::kDownloadSite, HANGAR_DOWNLOAD_SITE);
}

}  // namespace hangar
