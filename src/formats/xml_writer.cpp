#include "formats/xml_writer.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace hangar {

namespace {

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="gb18030"?>)";

void StartLine(std::size_t depth, std::string& out) {
  out += "\r\n";
  out.append(depth, '\t');
}

// Writes the start tag and the text; true when the element still needs its children and end tag.
bool WriteStart(const XmlElement& element, std::size_t depth, std::string& out) {
  StartLine(depth, out);
  out += '<';
  out += element.name;
  for (const auto& [name, value] : element.attributes) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
  }
  if ((element.children.empty() && element.text.empty()) || element.empty_tag) {
    out += "/>";
    return false;
  }
  out += '>';
  if (element.cdata) {
    out += "<![CDATA[";
    out += element.text;
    out += "]]>";
  } else {
    out += element.text;
  }
  return true;
}

void WriteEnd(const XmlElement& element, std::size_t depth, std::string& out) {
  if (!element.children.empty()) StartLine(depth, out);
  out += "</";
  out += element.name;
  out += '>';
}

}  // namespace

std::string WriteXml(const XmlElement& root) {
  struct Frame {
    const XmlElement* element;
    std::size_t depth;
    std::size_t next_child;
  };
  std::string out(kDeclaration);
  // An explicit stack instead of recursion: a tree built by AddChild has no depth limit.
  std::vector<Frame> stack;
  if (WriteStart(root, 0, out)) stack.push_back({&root, 0, 0});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next_child == top.element->children.size()) {
      WriteEnd(*top.element, top.depth, out);
      stack.pop_back();
      continue;
    }
    const XmlElement& child = *top.element->children[top.next_child++];
    const std::size_t depth = top.depth + 1;
    if (WriteStart(child, depth, out)) stack.push_back({&child, depth, 0});
  }
  return out;
}

}  // namespace hangar
