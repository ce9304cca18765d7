// The bytes of a document as they go to disk.
#pragma once

#include <string>

#include "formats/xml_element.h"

namespace hangar {

// The declaration, then each element on a line of its own (CR LF and one tab per level of
// depth), no line break after the root's end tag.
std::string WriteXml(const XmlElement& root);

}  // namespace hangar
