#include "formats/package_info.h"

#include "common/ansi_text.h"

namespace hangar {

PackageInfo ReadPackageInfo(std::string_view wbpinfo_bytes) {
  const std::string text = TextUntilNul(wbpinfo_bytes);
  return {
      .name = CutBetweenMarkers(text, "<Name>", "</Name>"),
      .version = CutBetweenMarkers(text, "<Version>", "</Version>"),
      .author = CutBetweenMarkers(text, "<Author>", "</Author>"),
      .url = CutBetweenMarkers(text, "<Url><![CDATA[", "]]></Url>"),
      .summary = CutBetweenMarkers(text, "<Summary><![CDATA[", "]]></Summary>"),
  };
}

}  // namespace hangar
