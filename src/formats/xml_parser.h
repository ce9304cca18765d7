// Reads the bytes of a document into an XmlDocument tree.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "formats/xml_element.h"

namespace hangar {

class XmlParser {
 public:
  // Deeper documents are refused: the indentation Save writes grows with the square of the
  // depth, so a small hostile file would otherwise become a huge one. The register nests four
  // levels and a package's wbpinfo three; the limit leaves room for hand-made files and no more.
  static constexpr std::size_t kMaxDepth = 32;

  explicit XmlParser(std::string_view bytes) : bytes_(bytes) {}

  // The tree, or nothing when the bytes are not a document.
  std::unique_ptr<XmlElement> Parse();

 private:
  struct OpenElement {
    XmlElement* element;
    std::size_t content_start;  // just after the start tag
    bool text_open;             // until the first child, the CDATA text or the end tag
  };

  bool ParseMarkup();
  bool SkipPast(std::string_view terminator, std::size_t skip);
  bool ParseCdata();
  bool ParseStartTag();
  bool ParseAttributes(XmlElement& element);
  bool ParseEndTag();
  bool AddElement(std::unique_ptr<XmlElement> element);
  void AddCharacterData(std::string_view data);
  static void CloseText(OpenElement& open);
  std::string_view TakeName();
  void SkipBlanks();
  bool At(std::string_view expected) const;

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::unique_ptr<XmlElement> root_;
  std::vector<OpenElement> open_;
};

}  // namespace hangar
