// The attributes or the children of an XmlElement: an array in the memory of the element's
// XmlTree, which alone makes and grows it. Two words, where a vector with its allocator takes
// four: a register has some 120,000 elements, and each page of memory a read touches first costs
// time of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace hangar {

template <typename T>
class XmlList {
 public:
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return items_[i]; }

  void Erase(std::size_t i) {
    std::copy(items_ + i + 1, items_ + size_, items_ + i);
    --size_;
  }
  // The item at `from` moves to `to`; those between shift by one.
  void Move(std::size_t from, std::size_t to) {
    if (from < to) {
      std::rotate(items_ + from, items_ + from + 1, items_ + to + 1);
    } else {
      std::rotate(items_ + to, items_ + from, items_ + from + 1);
    }
  }

 private:
  friend class XmlTree;

  T* items_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace hangar
