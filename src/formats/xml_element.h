// One element of an XmlDocument tree. Names, texts and values are held in their stored
// (escaped) form, exactly as they stand in the file. They point into the memory of the element's
// XmlTree: into the bytes it was read from, or into copies that the tree keeps.
#pragma once

#include <string_view>

#include "formats/xml_list.h"

namespace hangar {

struct XmlAttribute {
  std::string_view name;
  std::string_view value;
};

struct XmlElement {
  std::string_view name;
  std::string_view text;
  XmlList<XmlAttribute> attributes;
  XmlList<XmlElement*> children;
  bool empty_tag = false;
  bool cdata = false;
};

}  // namespace hangar
