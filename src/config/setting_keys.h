// Sections and keys of 配置.ini, as ANSI bytes.
#pragma once

#include <string>

#include "platform/code_page.h"

namespace hangar::keys {

// Settings compares these bytes with the names in the file, so changing one leaves the values
// already stored under the old name unread.
inline const std::string kSectionSettings = Ansi("设置");
inline const std::string kGamePath = Ansi("游戏路径");
inline const std::string kGameVersion = Ansi("游戏版本");
inline const std::string kFirstRun = Ansi("首次运行");
inline const std::string kSectionMain = Ansi("主程序");
inline const std::string kOptimiserChecked = Ansi("优化工具选中");
inline const std::string kStartType = Ansi("现行选中项");
inline const std::string kSkinLibrary = Ansi("皮肤库");
inline const std::string kSkin = Ansi("皮肤");
inline const std::string kSectionNotice = Ansi("公告");
// The ASCII letters in this name match in either case; the Chinese characters must match exactly.
inline const std::string kNoticeMarker = Ansi("公告cooking");
// Holds the three site keys below; an empty value there means the build-time default.
inline const std::string kSectionSites = Ansi("站点");
inline const std::string kMakerSite = Ansi("制作者站点");
inline const std::string kBoxSite = Ansi("盒子站点");
inline const std::string kDownloadSite = Ansi("下载站点");

}  // namespace hangar::keys
