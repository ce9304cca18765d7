#include "formats/xml_document.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "formats/xml_element.h"
#include "formats/xml_escape.h"
#include "formats/xml_parser.h"
#include "formats/xml_path.h"
#include "formats/xml_tree.h"
#include "formats/xml_writer.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"

namespace hangar {

namespace {

// The attribute a name takes: "@N" the N-th, any other name the one stored under it.
const XmlAttribute* FindAttribute(const XmlElement& element, std::string_view name) {
  const auto& attributes = element.attributes;
  if (!name.empty() && name.front() == '@') {
    const std::optional<std::size_t> position = ParsePosition(name);
    if (!position || *position > attributes.size()) return nullptr;
    return &attributes[*position - 1];
  }
  std::string escaped;
  const std::string_view stored_name = StoredForm(name, escaped);
  const auto found = std::find_if(attributes.begin(), attributes.end(), [&](const auto& attribute) {
    return attribute.name == stored_name;
  });
  return found == attributes.end() ? nullptr : &*found;
}

// The tree of a document's bytes; nothing when they are not a document.
std::unique_ptr<XmlTree> ParseTree(std::string bytes) {
  auto tree = std::make_unique<XmlTree>();
  tree->set_root(XmlParser(*tree, std::move(bytes)).Parse());
  if (tree->root() == nullptr) return nullptr;
  return tree;
}

// The element at `path`; nothing when no tree is held or the path does not resolve.
std::optional<XmlPathTarget> Resolve(const std::unique_ptr<XmlTree>& tree, std::string_view path) {
  if (!tree) return std::nullopt;
  return ResolvePath(*tree->root(), path);
}

}  // namespace

XmlDocument::XmlDocument() = default;

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Create(std::string_view root_name) {
  Release();
  if (root_name.empty()) return false;
  tree_ = std::make_unique<XmlTree>();
  XmlElement& root = tree_->NewElement();
  // Stored escaped like every other name, so that a path naming it finds it.
  root.name = tree_->Keep(EscapeXml(root_name));
  tree_->set_root(&root);
  return true;
}

bool XmlDocument::Load(std::string_view file_path) {
  Release();
  std::optional<std::string> bytes = ReadWholeFile(file_path);
  if (bytes) tree_ = ParseTree(std::move(*bytes));
  return tree_ != nullptr;
}

bool XmlDocument::LoadFromBytes(std::string_view bytes) {
  tree_ = ParseTree(std::string(bytes));
  return tree_ != nullptr;
}

bool XmlDocument::Save(std::string_view file_path) const {
  if (!tree_ || file_path.empty()) return false;
  return WriteFileReplacing(file_path, WriteXml(*tree_->root()));
}

std::optional<std::string> XmlDocument::ToBytes() const {
  if (!tree_) return std::nullopt;
  return WriteXml(*tree_->root());
}

void XmlDocument::Release() { tree_.reset(); }

std::optional<int> XmlDocument::ChildCount(std::string_view path) const {
  const std::optional<XmlPathTarget> target = Resolve(tree_, path);
  if (!target) return std::nullopt;
  return static_cast<int>(target->element->children.size());
}

std::optional<std::string> XmlDocument::GetText(std::string_view path) const {
  const std::optional<XmlPathTarget> target = Resolve(tree_, path);
  if (!target) return std::nullopt;
  const XmlElement& element = *target->element;
  if (element.cdata) return std::string(element.text);
  return UnescapeXml(element.text);
}

std::optional<std::string> XmlDocument::GetAttribute(std::string_view path,
                                                     std::string_view name) const {
  const std::optional<XmlPathTarget> target = Resolve(tree_, path);
  if (!target) return std::nullopt;
  const auto* attribute = FindAttribute(*target->element, name);
  if (attribute == nullptr) return std::nullopt;
  return UnescapeXml(attribute->value);
}

bool XmlDocument::AddChild(std::string_view path, std::string_view name, std::string_view text) {
  // An element without a name would be written as "<>", which no load reads back.
  if (name.empty()) return false;
  const std::optional<XmlPathTarget> target = Resolve(tree_, path);
  if (!target) return false;
  XmlElement& child = tree_->NewElement();
  child.name = tree_->Keep(EscapeXml(name));
  child.text = tree_->Keep(EscapeXml(text));
  tree_->Append(target->element->children, &child);
  target->element->empty_tag = false;
  return true;
}

bool XmlDocument::SetAttribute(std::string_view path, std::string_view name,
                               std::string_view value) {
  // An attribute without a name would make the saved file unreadable.
  if (name.empty()) return false;
  const std::optional<XmlPathTarget> target = Resolve(tree_, path);
  if (!target) return false;
  XmlElement& element = *target->element;
  const std::string stored_name = EscapeXml(name);
  const bool taken =
      std::any_of(element.attributes.begin(), element.attributes.end(),
                  [&](const auto& attribute) { return attribute.name == stored_name; });
  if (taken) return false;
  tree_->Append(element.attributes,
                XmlAttribute{tree_->Keep(stored_name), tree_->Keep(EscapeXml(value))});
  return true;
}

bool XmlDocument::Remove(std::string_view path) {
  const std::optional<XmlPathTarget> target = Resolve(tree_, path);
  if (!target || target->parent == nullptr) return false;
  target->parent->children.Erase(target->index);
  return true;
}

bool XmlDocument::MoveChild(std::string_view path, int from, int to) {
  const std::optional<XmlPathTarget> target = Resolve(tree_, path);
  if (!target) return false;
  auto& children = target->element->children;
  const auto inside = [&](int position) {
    return position >= 1 && static_cast<std::size_t>(position) <= children.size();
  };
  if (!inside(from) || !inside(to)) return false;
  children.Move(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - 1));
  return true;
}

}  // namespace hangar
