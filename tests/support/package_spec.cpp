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

PackageSpec SpecOfFiles(const std::vector<std::pair<std::string, std::string>>& files) {
  PackageSpec spec;
  for (const auto& [name, content] : files) {
    spec.file_list.push_back(ReplaceAll(name, "/", "\\"));
    spec.files.emplace_back(name, content);
  }
  return spec;
}

void WriteUnpacked(const TempFolder& root, const std::filesystem::path& folder,
                   const PackageSpec& spec) {
  root.WriteFile(folder / spec.info_file, WbpInfoText(spec));
  for (const auto& [relative, content] : spec.files) {
    root.WriteFile(folder / spec.files_folder / relative, content);
  }
  if (!spec.picture.empty()) root.WriteFile(folder / spec.picture_file, spec.picture);
}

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
