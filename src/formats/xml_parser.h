// Reads the bytes of a document into an XmlDocument tree.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/xml_element.h"
#include "formats/xml_tree.h"

namespace hangar {

class XmlParser {
 public:
  // Deeper documents are refused: the indentation Save writes grows with the square of the
  // depth, so a small hostile file would otherwise become a huge one. The register nests four
  // levels and a package's wbpinfo three; the limit leaves room for hand-made files and no more.
  static constexpr std::size_t kMaxDepth = 32;

  // The elements are made in `tree`, which keeps `bytes` for them to point into.
  XmlParser(XmlTree& tree, std::string bytes);

  // The root, or nothing when the bytes are not a document.
  XmlElement* Parse();

 private:
  struct OpenElement {
    XmlElement* element;
    std::size_t content_start;  // just after the start tag
    bool text_open;             // until the first child, the CDATA text or the end tag
    std::size_t first_child;    // its children are children_ from here on
  };

  bool ParseMarkup();
  bool SkipPast(std::string_view terminator, std::size_t skip);
  bool ParseCdata();
  bool ParseStartTag();
  bool ParseAttributes(XmlElement& element);
  bool ParseEndTag();
  bool AddElement(XmlElement& element);
  void AddCharacterData(std::string_view data);
  static void CloseText(OpenElement& open);
  std::string_view TakeName();
  void SkipBlanks();
  bool At(std::string_view expected) const;

  XmlTree& tree_;
  std::string_view bytes_;
  std::size_t pos_ = 0;
  XmlElement* root_ = nullptr;
  std::vector<OpenElement> open_;
  // The children of the open elements, each element's after its parent's, until its end tag
  // gives them to it at once; and the attributes of the start tag being read.
  std::vector<XmlElement*> children_;
  std::vector<XmlAttribute> attributes_;
};

}  // namespace hangar
