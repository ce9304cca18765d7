#include "formats/xml_document.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "formats/xml_element.h"
#include "formats/xml_escape.h"
#include "formats/xml_parser.h"
#include "formats/xml_path.h"
#include "formats/xml_writer.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"

namespace hangar {

namespace {

// The attribute a name takes: "@N" the N-th, any other name the one stored under it.
const std::pair<std::string, std::string>* FindAttribute(const XmlElement& element,
                                                         std::string_view name) {
  const auto& attributes = element.attributes;
  if (!name.empty() && name.front() == '@') {
    const std::optional<std::size_t> position = ParsePosition(name);
    if (!position || *position > attributes.size()) return nullptr;
    return &attributes[*position - 1];
  }
  const std::string stored_name = EscapeXml(name);
  const auto found = std::find_if(attributes.begin(), attributes.end(), [&](const auto& attribute) {
    return attribute.first == stored_name;
  });
  return found == attributes.end() ? nullptr : &*found;
}

}  // namespace

XmlDocument::XmlDocument() = default;

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Create(std::string_view root_name) {
  Release();
  if (root_name.empty()) return false;
  root_ = std::make_unique<XmlElement>();
  // Stored escaped like every other name, so that a path naming it finds it.
  root_->name = EscapeXml(root_name);
  return true;
}

bool XmlDocument::Load(std::string_view file_path) {
  Release();
  const std::optional<std::string> bytes = ReadWholeFile(file_path);
  return bytes && LoadFromBytes(*bytes);
}

bool XmlDocument::LoadFromBytes(std::string_view bytes) {
  root_ = XmlParser(bytes).Parse();
  return root_ != nullptr;
}

bool XmlDocument::Save(std::string_view file_path) const {
  if (!root_ || file_path.empty()) return false;
  return WriteFileReplacing(file_path, WriteXml(*root_));
}

std::optional<std::string> XmlDocument::ToBytes() const {
  if (!root_) return std::nullopt;
  return WriteXml(*root_);
}

void XmlDocument::Release() { root_.reset(); }

std::optional<int> XmlDocument::ChildCount(std::string_view path) const {
  if (!root_) return std::nullopt;
  const std::optional<XmlPathTarget> target = ResolvePath(*root_, path);
  if (!target) return std::nullopt;
  return static_cast<int>(target->element->children.size());
}

std::optional<std::string> XmlDocument::GetText(std::string_view path) const {
  if (!root_) return std::nullopt;
  const std::optional<XmlPathTarget> target = ResolvePath(*root_, path);
  if (!target) return std::nullopt;
  const XmlElement& element = *target->element;
  return element.cdata ? element.text : UnescapeXml(element.text);
}

std::optional<std::string> XmlDocument::GetAttribute(std::string_view path,
                                                     std::string_view name) const {
  if (!root_) return std::nullopt;
  const std::optional<XmlPathTarget> target = ResolvePath(*root_, path);
  if (!target) return std::nullopt;
  const auto* attribute = FindAttribute(*target->element, name);
  if (attribute == nullptr) return std::nullopt;
  return UnescapeXml(attribute->second);
}

bool XmlDocument::AddChild(std::string_view path, std::string_view name, std::string_view text) {
  // An element without a name would be written as "<>", which no load reads back.
  if (!root_ || name.empty()) return false;
  const std::optional<XmlPathTarget> target = ResolvePath(*root_, path);
  if (!target) return false;
  auto child = std::make_unique<XmlElement>();
  child->name = EscapeXml(name);
  child->text = EscapeXml(text);
  target->element->children.push_back(std::move(child));
  target->element->empty_tag = false;
  return true;
}

bool XmlDocument::SetAttribute(std::string_view path, std::string_view name,
                               std::string_view value) {
  // An attribute without a name would make the saved file unreadable.
  if (!root_ || name.empty()) return false;
  const std::optional<XmlPathTarget> target = ResolvePath(*root_, path);
  if (!target) return false;
  XmlElement& element = *target->element;
  std::string stored_name = EscapeXml(name);
  const bool taken =
      std::any_of(element.attributes.begin(), element.attributes.end(),
                  [&](const auto& attribute) { return attribute.first == stored_name; });
  if (taken) return false;
  element.attributes.emplace_back(std::move(stored_name), EscapeXml(value));
  return true;
}

bool XmlDocument::Remove(std::string_view path) {
  if (!root_) return false;
  const std::optional<XmlPathTarget> target = ResolvePath(*root_, path);
  if (!target || target->parent == nullptr) return false;
  auto& siblings = target->parent->children;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(target->index));
  return true;
}

}  // namespace hangar
