/*
 * Takes an element's subtree down through a heap list of pending elements instead of nested
 * destructor calls, so depth uses no stack.
 */
#include "formats/xml_element.h"

namespace hangar {

XmlElement::~XmlElement() {
  std::vector<std::unique_ptr<XmlElement>> pending = std::move(children);
  while (!pending.empty()) {
    std::unique_ptr<XmlElement> element = std::move(pending.back());
    pending.pop_back();
    for (std::unique_ptr<XmlElement>& child : element->children) {
      pending.push_back(std::move(child));
    }
    element->children.clear();
  }
}

}  // namespace hangar
