// Path addressing of an XmlDocument tree: "zeltList/@3/FileList/@2".
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "formats/xml_element.h"

namespace hangar {

struct XmlPathTarget {
  XmlElement* element = nullptr;
  // The element's parent and its place among the parent's children; no parent for the root.
  XmlElement* parent = nullptr;
  std::size_t index = 0;
};

// Escapes the path like a stored name, splits it at every "/" that is not a trail byte and
// walks it from the root. Nothing when a step matches nothing.
std::optional<XmlPathTarget> ResolvePath(XmlElement& root, std::string_view path);

// N of an "@N" step or attribute name: decimal digits only, at least 1. Nothing for any other
// text, and nothing for a number too large to address anything.
std::optional<std::size_t> ParsePosition(std::string_view step);

}  // namespace hangar
