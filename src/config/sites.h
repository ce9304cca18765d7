// Addresses of the sites the manager talks to: settings in section "站点" of 配置.ini, with
// build-time defaults that point at the demo site.
#pragma once

#include <string>

#include "config/settings.h"

namespace hangar {

// Each is a scheme + host (+ optional port and path prefix) without a trailing "/", ANSI. A value
// stored without a scheme gets "http://".
std::string MakerSite(const Settings& settings);  // key "制作者站点"
std::string BoxSite(const Settings& settings);    // key "盒子站点"
// Key "下载站点": the host (+ optional port and path prefix) without its scheme or a trailing
// "/", ANSI: the text that a download link of that host contains, over http or https.
std::string DownloadHost(const Settings& settings);

}  // namespace hangar
