// One element of an XmlDocument tree. Names, texts and values are held in their stored
// (escaped) form, exactly as they stand in the file.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hangar {

struct XmlElement {
  XmlElement() = default;
  // Takes the subtree apart without recursion, so that no nesting depth can exhaust the stack.
  ~XmlElement();
  XmlElement(const XmlElement&) = delete;
  XmlElement& operator=(const XmlElement&) = delete;

  std::string name;
  std::string text;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::unique_ptr<XmlElement>> children;
  bool empty_tag = false;
  bool cdata = false;
};

}  // namespace hangar
