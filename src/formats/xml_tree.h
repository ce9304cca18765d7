// The elements of one XmlDocument tree and the texts they point to. Elements, their lists and
// copied texts are made in one pool of memory that grows in large blocks and is given back whole
// with the tree, and a tree read from a file keeps the file's bytes and points into them: a
// register of 10,000 records has some 120,000 elements, and a heap allocation for each of them
// and of each of their texts would cost more than the reading itself. Taking the tree down needs
// no walk over it, so no depth can exhaust the stack.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>

#include "formats/xml_element.h"
#include "formats/xml_list.h"

namespace hangar {

class XmlTree {
 public:
  XmlTree() = default;
  XmlTree(const XmlTree&) = delete;
  XmlTree& operator=(const XmlTree&) = delete;

  // A new element without name, text or parent. It lives as long as the tree, also after it has
  // been removed from its parent.
  XmlElement& NewElement();
  // A copy of `text` that lives as long as the tree.
  std::string_view Keep(std::string_view text);
  // Keeps the bytes a tree is read from, for its elements to point into.
  std::string_view KeepSource(std::string bytes);

  // `items` become the list, which takes no more room than they need.
  template <typename T>
  void Assign(XmlList<T>& list, std::span<const T> items) {
    list.items_ = NewArray<T>(items.size());
    std::uninitialized_copy(items.begin(), items.end(), list.items_);
    list.size_ = list.capacity_ = static_cast<std::uint32_t>(items.size());
  }

  template <typename T>
  void Append(XmlList<T>& list, const T& item) {
    if (list.size_ == list.capacity_) {
      const std::uint32_t capacity = std::max<std::uint32_t>(4, list.capacity_ * 2);
      T* items = NewArray<T>(capacity);
      std::uninitialized_copy(list.begin(), list.end(), items);
      list.items_ = items;
      list.capacity_ = capacity;
    }
    std::construct_at(list.items_ + list.size_++, item);
  }

  XmlElement* root() const { return root_; }
  void set_root(XmlElement* root) { root_ = root; }

 private:
  template <typename T>
  T* NewArray(std::size_t count) {
    return std::pmr::polymorphic_allocator<T>(&memory_).allocate(count);
  }

  std::string source_;
  // Nothing in it is ever destroyed one by one: elements hold only views and lists into this
  // memory or into `source_`.
  std::pmr::monotonic_buffer_resource memory_;
  XmlElement* root_ = nullptr;
};

}  // namespace hangar
