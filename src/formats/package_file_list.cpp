#include <optional>
#include <string>
#include <utility>

#include "formats/package_info.h"
#include "formats/xml_document.h"

namespace hangar {

std::vector<std::string> ReadPackageFileList(std::string_view wbpinfo_path) {
  XmlDocument document;
  if (!document.Load(wbpinfo_path)) return {};
  const int count = document.ChildCount("Package/FileList").value_or(0);
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  std::string name;
  for (int i = 1; i <= count; ++i) {
    // A child without a Name keeps the name read before it.
    const std::string path = "Package/FileList/@" + std::to_string(i);
    if (std::optional<std::string> value = document.GetAttribute(path, "Name")) {
      name = std::move(*value);
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace hangar
