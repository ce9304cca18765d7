#include "support/package_spec.h"

#include "common/ansi_text.h"

namespace hangar::testing {

namespace {

std::string EscapeAttribute(const std::string& value) {
  std::string escaped = ReplaceAll(value, "&", "&amp;");
  escaped = ReplaceAll(escaped, "<", "&lt;");
  escaped = ReplaceAll(escaped, ">", "&gt;");
  return ReplaceAll(escaped, "\"", "&quot;");
}

}  // namespace

std::string WbpInfoText(const PackageSpec& spec) {
  std::string text = "<Package><Name>" + spec.name + "</Name><Version>" + spec.version +
                     "</Version><Author>" + spec.author + "</Author><Url><![CDATA[" + spec.url +
                     "]]></Url><Summary><![CDATA[" + spec.summary + "]]></Summary><FileList>";
  for (const std::string& name : spec.file_list) {
    text += "<File Name=\"" + EscapeAttribute(name) + "\"/>";
  }
  return text + "</FileList></Package>";
}

}  // namespace hangar::testing
