/*
 * Fills the tree's pool with elements and copied texts, and holds the source bytes.
 */
#include "formats/xml_tree.h"

#include <utility>

namespace hangar {

XmlElement& XmlTree::NewElement() {
  return *std::pmr::polymorphic_allocator<>(&memory_).new_object<XmlElement>();
}

std::string_view XmlTree::Keep(std::string_view text) {
  if (text.empty()) return {};
  char* copy = NewArray<char>(text.size());
  std::copy(text.begin(), text.end(), copy);
  return {copy, text.size()};
}

std::string_view XmlTree::KeepSource(std::string bytes) {
  source_ = std::move(bytes);
  // The view is taken after the move, since a short string's bytes change address.
  return source_;
}

}  // namespace hangar
